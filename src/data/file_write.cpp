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

void writeFileReplacing(const std::string& pathIn, const std::string& bytes, const WriteFn& write) {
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
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail(shown, std::strerror(errno));
  bool done = false;
  struct Cleanup {
    const std::string& temp;
    int fd;
    bool& done;
    ~Cleanup() {
      if (fd >= 0) ::close(fd);
      if (!done) ::unlink(temp.c_str());
    }
  } cleanup{temp, fd, done};

  // mkstemp makes the file private; take the target's bits, or those a plain create gives.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) fail(shown, std::strerror(errno));
  if (exists && ::geteuid() == 0) (void)::fchown(fd, st.st_uid, st.st_gid);

  size_t written = 0;
  while (written < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - written, size_t{1} << 24);
    const ssize_t n = write ? write(fd, bytes.data() + written, chunk)
                            : ::write(fd, bytes.data() + written, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(shown, n == 0 ? "Nothing could be written." : std::strerror(errno));
    written += static_cast<size_t>(n);
  }
  // A full disk may only show when the data reaches it.
  if (::fsync(fd) != 0) fail(shown, std::strerror(errno));
  const int closing = cleanup.fd;
  cleanup.fd = -1;
  if (::close(closing) != 0) fail(shown, std::strerror(errno));
  if (::rename(temp.c_str(), path.c_str()) != 0) fail(shown, std::strerror(errno));
  done = true;
}

}  // namespace kaldren
