#include "data/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace kaldren {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
  throw Error("Cannot write file \"" + path + "\". " + reason);
}

// The folder part of `path`, "." for a bare name.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a symbolic link finally names; `path` itself otherwise.
std::string resolvedTarget(const std::string& path) {
  struct stat ls {};
  if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// The temporary file's name: this prefix and the six letters or digits mkstemp makes.
constexpr std::string_view kTempPrefix = ".kaldren-save-";

bool isTemporaryName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + 6 || name.substr(0, kTempPrefix.size()) != kTempPrefix)
    return false;
  for (const char c : name.substr(kTempPrefix.size()))
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
  return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `fd`.
bool stillNamed(const std::string& path, int fd) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(open, named);
}

// The temporary files in `folder` that no running write holds: each is locked before it
// goes, and goes only while the name is still the file locked.
void removeLeftoversIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir))
    if (isTemporaryName(e->d_name)) names.emplace_back(e->d_name);
  const uid_t me = ::geteuid();
  for (const std::string& name : names) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dfd, name.c_str(), O_RDONLY | kFlags);
    // A file of the target's bits may be writable only.
    if (fd < 0 && errno == EACCES) fd = ::openat(dfd, name.c_str(), O_WRONLY | kFlags);
    if (fd < 0) continue;
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && locked.st_uid == me &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(locked, named))
      ::unlinkat(dfd, name.c_str(), 0);
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

int FileOps::createTemp(std::string& pathTemplate) { return ::mkstemp(pathTemplate.data()); }
int FileOps::setMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
ssize_t FileOps::write(int fd, const char* data, size_t size) { return ::write(fd, data, size); }
int FileOps::sync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileOps::remove(const std::string& path) { return ::unlink(path.c_str()); }
int FileOps::lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }

FileOps& systemFileOps() {
  static FileOps ops;
  return ops;
}

void writeFileReplacing(const std::string& path, const std::string& bytes, FileOps& ops) {
  bool given = false;
  writeFileReplacing(
      path,
      [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
      },
      ops);
}

void writeFileReplacing(const std::string& pathIn, const ByteSource& source, FileOps& ops) {
  const std::string& shown = pathIn;
  const std::string path = resolvedTarget(pathIn);

  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) fail(shown, "It is not a file.");
    // The rename would replace a read-only file behind its owner's back.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
      fail(shown, "The file is read-only.");
  }

  const std::string folder = folderOf(path);
  removeLeftoversIn(folder);

  // The new file, locked while it is written. One that another copy's clearing took
  // between its making and its lock is given up for another.
  std::string temp;
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    temp = folder + "/" + std::string(kTempPrefix) + "XXXXXX";
    fd = ops.createTemp(temp);
    if (fd < 0) fail(shown, std::strerror(errno));
    const bool locked = ops.lock(fd) == 0;
    const int err = errno;
    // A file system without locks: the write goes on unlocked, and no clearing there
    // can take a lock either.
    if (locked ? stillNamed(temp, fd) : err != EWOULDBLOCK) break;
    if (stillNamed(temp, fd)) ops.remove(temp);
    ops.close(fd);
    if (attempt == 3) fail(shown, std::strerror(locked ? ENOENT : err));
  }
  // Whatever fails from here on, the temporary file goes and the old file stays.
  struct Cleanup {
    FileOps& ops;
    const std::string& temp;
    int fd;
    int lockFd = -1;
    bool done = false;
    ~Cleanup() {
      const int err = errno;  // the failure's reason, for its message
      if (fd >= 0) ops.close(fd);
      if (!done) ops.remove(temp);  // still locked: no one else removes it meanwhile
      if (lockFd >= 0) ::close(lockFd);
      errno = err;
    }
  } cleanup{ops, temp, fd};
  // The lock lasts until the rename is done: a second descriptor keeps it when the first
  // is closed before the rename.
  cleanup.lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (cleanup.lockFd < 0) fail(shown, std::strerror(errno));

  // mkstemp makes the file private; take the target's bits, or those a plain create gives.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (ops.setMode(fd, mode) != 0) fail(shown, std::strerror(errno));
  if (exists && ::geteuid() == 0) (void)::fchown(fd, st.st_uid, st.st_gid);

  for (std::string_view bytes = source(); !bytes.empty(); bytes = source()) {
    size_t written = 0;
    while (written < bytes.size()) {
      const size_t chunk = std::min<size_t>(bytes.size() - written, size_t{1} << 24);
      const ssize_t n = ops.write(fd, bytes.data() + written, chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(shown, n == 0 ? "Nothing could be written." : std::strerror(errno));
      written += static_cast<size_t>(n);
    }
  }
  // A full disk may only show when the data reaches it.
  if (ops.sync(fd) != 0) fail(shown, std::strerror(errno));
  const int closing = cleanup.fd;
  cleanup.fd = -1;  // closed below, also when closing fails
  if (ops.close(closing) != 0) fail(shown, std::strerror(errno));
  if (ops.rename(temp, path) != 0) fail(shown, std::strerror(errno));
  cleanup.done = true;
}

void removeFileIfThere(const std::string& path, FileOps& ops) {
  if (ops.remove(path) == 0 || errno == ENOENT) return;
  throw Error("Cannot remove file \"" + path + "\". " + std::strerror(errno));
}

void removeLeftoverTemporaryFiles(const std::string& path) {
  removeLeftoversIn(folderOf(resolvedTarget(path)));
}

void writeFileReplacing(const std::string& path, const std::string& bytes, const WriteFn& write) {
  struct Writes : FileOps {
    const WriteFn& fn;
    explicit Writes(const WriteFn& f) : fn(f) {}
    ssize_t write(int fd, const char* data, size_t size) override {
      return fn ? fn(fd, data, size) : FileOps::write(fd, data, size);
    }
  } ops{write};
  writeFileReplacing(path, bytes, ops);
}

}  // namespace kaldren
