/*
 * Keeps the settings key in a single file on disk, with RegFile doing the parsing and formatting.
 * A read loads the whole file and returns the key's values. A write loads the file afresh, sets
 * the given values in it and replaces it, so changes made on disk since an earlier read are kept.
 * Failures surface as Error with the path in the message.
 */
#include "settings/reg_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "settings/reg_file.h"

namespace kaldren {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int err) {
  throw Error(std::string(what) + " file \"" + path + "\". " + std::strerror(err));
}

}  // namespace

std::string userSettingsPath() {
  // A relative XDG_CONFIG_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/SoftWare/Kaldren System.reg";
}

bool RegFileStore::keyExists() {
  std::error_code ec;
  // With the error code passed, a path that cannot be examined counts as absent instead of
  // throwing.
  return !path_.empty() && fs::is_regular_file(path_, ec);
}

std::string RegFileStore::readBytes() {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("Cannot open", path_, errno);
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close() may overwrite errno.
      const int err = errno;
      ::close(fd);
      fail("Cannot read", path_, err);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // A settings key is a few hundred bytes; anything this large is not one.
    if (bytes.size() > (1u << 20)) {
      ::close(fd);
      throw Error("The settings file \"" + path_ + "\" is over 1 MB: it is no settings key.");
    }
  }
  ::close(fd);
  return bytes;
}

model::SettingsValues RegFileStore::readKey() {
  // The first read is at the program's start: what a write killed at the last close
  // left beside the file goes.
  if (!leftoversRemoved_) {
    // Set before the call, so the clean-up is tried once even if it throws.
    leftoversRemoved_ = true;
    removeLeftoverTemporaryFiles(path_);
  }
  try {
    return RegFile::parse(readBytes()).values();
  } catch (const Error& e) {
    const std::string what = e.what();
    // Errors from readBytes() already name the path; those from RegFile::parse() do not, so it is
    // appended.
    if (what.find(path_) != std::string::npos) throw;
    throw Error(what + " (" + path_ + ")");
  }
}

void RegFileStore::writeKey(const model::SettingsValues& values) {
  if (!keyExists())
    throw Error("The settings file \"" + path_ + "\" is gone; it is not created again.");
  // A damaged file throws here, before anything is written.
  RegFile file = RegFile::parse(readBytes());
  file.set(values);
  const std::string bytes = file.text();

  writeFileReplacing(path_, bytes, *ops_);
}

}  // namespace kaldren
