#include "qt/disk_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "data/text_lines.h"

namespace kaldren::qt {

bool DiskFiles::fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string DiskFiles::readFile(const std::string& path) { return readFileBytes(path); }

void DiskFiles::writeFile(const std::string& path, const std::string& bytes) {
  auto fail = [&path](const char* what, int err) {
    throw Error(std::string(what) + " file \"" + path + "\". " + std::strerror(err));
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("Cannot create", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      fail("Cannot write", err);
    }
    done += static_cast<size_t>(n);
  }
  // A full disk may only show at close.
  if (::close(fd) != 0) fail("Cannot write", errno);
}

}  // namespace kaldren::qt
