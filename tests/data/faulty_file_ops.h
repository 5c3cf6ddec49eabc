#pragma once
// A replacing write's system calls that fail at a chosen step, as a full disk, a
// broken device or a vanished folder would make them fail, and the table of every
// such failure a write meets; calls that kill the process at a chosen moment, and the
// table of those moments. Shared by the tests of everything that writes files.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/file_write.h"

namespace kaldren::testing {

enum class FileStep { Open, SetMode, Write, Sync, Close, Rename };

// One failure: the `occurrence`-th call (from 1) of `step` fails with `error`. A write
// that fails `partly` first writes half its bytes, as a disk that fills up half way.
struct FileFault {
  const char* name;
  FileStep step;
  int occurrence;
  int error;
  bool partly = false;
};

class FaultyFileOps : public FileOps {
 public:
  FaultyFileOps() = default;
  explicit FaultyFileOps(FileFault fault) : fault_(fault), armed_(true) {}

  // At most this many bytes a write, so that a file takes several writes.
  size_t writeLimit = 0;
  // Temporary files made, each removed or not.
  std::vector<std::string> temps;
  // Whether the chosen failure happened.
  bool failed() const { return failed_; }

  int createTemp(std::string& t) override {
    if (fails(FileStep::Open)) return -1;
    const int fd = FileOps::createTemp(t);
    if (fd >= 0) temps.push_back(t);
    return fd;
  }
  int setMode(int fd, mode_t mode) override {
    return fails(FileStep::SetMode) ? -1 : FileOps::setMode(fd, mode);
  }
  ssize_t write(int fd, const char* data, size_t size) override {
    if (writeLimit != 0 && size > writeLimit) size = writeLimit;
    if (halfWritten_) {
      halfWritten_ = false;
      errno = fault_.error;
      failed_ = true;
      return -1;
    }
    if (fails(FileStep::Write)) {
      if (!fault_.partly || size < 2) return -1;
      // Half the bytes reach the disk; the next write finds it full.
      failed_ = false;
      halfWritten_ = true;
      return FileOps::write(fd, data, size / 2);
    }
    return FileOps::write(fd, data, size);
  }
  int sync(int fd) override { return fails(FileStep::Sync) ? -1 : FileOps::sync(fd); }
  int close(int fd) override {
    // A failed close still releases the descriptor, as on Linux.
    if (fails(FileStep::Close)) {
      FileOps::close(fd);
      errno = fault_.error;
      return -1;
    }
    return FileOps::close(fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    return fails(FileStep::Rename) ? -1 : FileOps::rename(from, to);
  }

  // Temporary files still on the disk.
  std::vector<std::string> tempsLeft() const {
    std::vector<std::string> left;
    for (const auto& t : temps)
      if (std::filesystem::exists(t)) left.push_back(t);
    return left;
  }

 private:
  bool fails(FileStep step) {
    if (!armed_ || step != fault_.step || ++calls_[static_cast<int>(step)] != fault_.occurrence)
      return false;
    errno = fault_.error;
    failed_ = true;
    return true;
  }

  FileFault fault_{};
  bool armed_ = false;
  bool failed_ = false;
  bool halfWritten_ = false;
  int calls_[6] = {};
};

// Every step of a write of `bytes` taken `writeLimit` at a time, each failed in turn,
// and a disk that fills up at the first and at the last write.
inline std::vector<FileFault> everyWriteFault(size_t bytes, size_t writeLimit) {
  const int writes = static_cast<int>(writeLimit == 0 ? 1 : (bytes + writeLimit - 1) / writeLimit);
  std::vector<FileFault> faults = {
      {"open: the folder is read-only", FileStep::Open, 1, EROFS},
      {"open: no room for a new file", FileStep::Open, 1, ENOSPC},
      {"permissions: not allowed", FileStep::SetMode, 1, EPERM},
  };
  static const std::string names[] = {"write 1: i/o error", "write 2: i/o error",
                                      "write 3: i/o error", "a later write: i/o error"};
  for (int k = 1; k <= writes; ++k)
    faults.push_back({names[std::min(k, 4) - 1].c_str(), FileStep::Write, k, EIO});
  faults.push_back({"first write: disk full half way", FileStep::Write, 1, ENOSPC, true});
  if (writes > 1)
    faults.push_back({"last write: disk full half way", FileStep::Write, writes, ENOSPC, true});
  faults.push_back({"flush: disk full", FileStep::Sync, 1, ENOSPC});
  faults.push_back({"flush: i/o error", FileStep::Sync, 1, EIO});
  faults.push_back({"close: quota exceeded", FileStep::Close, 1, EDQUOT});
  faults.push_back({"rename: folder gone", FileStep::Rename, 1, ENOENT});
  faults.push_back({"rename: not allowed", FileStep::Rename, 1, EACCES});
  return faults;
}

// A write killed (as a crash or kill -9 kills it) just before or just after the first
// call of `step`, or for a write, after the first of several.
struct FileKill {
  const char* name;
  FileStep step;
  bool after;
};

// Every moment a write can be killed at, from the temporary file's making to its rename.
inline std::vector<FileKill> everyKillMoment() {
  return {
      {"the temporary file made", FileStep::Open, true},
      {"its permissions set", FileStep::SetMode, true},
      {"part written", FileStep::Write, true},
      {"written, not flushed", FileStep::Sync, false},
      {"flushed", FileStep::Sync, true},
      {"closed", FileStep::Close, true},
      {"about to be renamed", FileStep::Rename, false},
      {"renamed", FileStep::Rename, true},
  };
}

// The system's calls, the process killed at the chosen moment. Use it in a child
// process (runChild).
class KillingFileOps : public FileOps {
 public:
  explicit KillingFileOps(FileKill kill, size_t writeLimit = 0)
      : kill_(kill), writeLimit_(writeLimit) {}

  int createTemp(std::string& t) override {
    return around(FileStep::Open, [&] { return FileOps::createTemp(t); });
  }
  int setMode(int fd, mode_t mode) override {
    return around(FileStep::SetMode, [&] { return FileOps::setMode(fd, mode); });
  }
  ssize_t write(int fd, const char* data, size_t size) override {
    if (writeLimit_ != 0 && size > writeLimit_) size = writeLimit_;
    return around(FileStep::Write, [&] { return FileOps::write(fd, data, size); });
  }
  int sync(int fd) override {
    return around(FileStep::Sync, [&] { return FileOps::sync(fd); });
  }
  int close(int fd) override {
    return around(FileStep::Close, [&] { return FileOps::close(fd); });
  }
  int rename(const std::string& from, const std::string& to) override {
    return around(FileStep::Rename, [&] { return FileOps::rename(from, to); });
  }

 private:
  template <class Call>
  decltype(std::declval<Call&>()()) around(FileStep step, Call call) {
    const bool here = step == kill_.step && !done_;
    if (here && !kill_.after) ::raise(SIGKILL);
    auto result = call();
    if (here && kill_.after) ::raise(SIGKILL);
    done_ = done_ || here;
    return result;
  }
  FileKill kill_;
  size_t writeLimit_;
  bool done_ = false;
};

// Runs `body` in a child process and gives its wait status. The child ends with exit
// status 0 after `body`, 3 when it throws.
inline int runChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = -1;
  if (pid > 0) ::waitpid(pid, &status, 0);
  return status;
}

inline bool killedBySigkill(int status) {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The names of the writes' temporary files in `folder`, sorted.
inline std::vector<std::string> temporaryFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".kaldren-save-", 0) == 0) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The message a failed write of `path` shows.
inline std::string writeFailureText(const std::string& path, int error) {
  return "Cannot write file \"" + path + "\". " + std::strerror(error);
}

}  // namespace kaldren::testing
