#include "data/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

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

FileOps& systemFileOps() {
  static FileOps ops;
  return ops;
}

void writeFileReplacing(const std::string& pathIn, const std::string& bytes, FileOps& ops) {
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

  std::string temp = folderOf(path) + "/.kaldren-save-XXXXXX";
  const int fd = ops.createTemp(temp);
  if (fd < 0) fail(shown, std::strerror(errno));
  // Whatever fails from here on, the temporary file goes and the old file stays.
  struct Cleanup {
    FileOps& ops;
    const std::string& temp;
    int fd;
    bool done = false;
    ~Cleanup() {
      const int err = errno;  // the failure's reason, for its message
      if (fd >= 0) ops.close(fd);
      if (!done) ops.remove(temp);
      errno = err;
    }
  } cleanup{ops, temp, fd};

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

  size_t written = 0;
  while (written < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - written, size_t{1} << 24);
    const ssize_t n = ops.write(fd, bytes.data() + written, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(shown, n == 0 ? "Nothing could be written." : std::strerror(errno));
    written += static_cast<size_t>(n);
  }
  // A full disk may only show when the data reaches it.
  if (ops.sync(fd) != 0) fail(shown, std::strerror(errno));
  const int closing = cleanup.fd;
  cleanup.fd = -1;  // closed below, also when closing fails
  if (ops.close(closing) != 0) fail(shown, std::strerror(errno));
  if (ops.rename(temp, path) != 0) fail(shown, std::strerror(errno));
  cleanup.done = true;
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
