#include "data/file_write.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "data/faulty_file_ops.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;
using testing::everyKillMoment;
using testing::everyWriteFault;
using testing::FaultyFileOps;
using testing::FileStep;
using testing::KillingFileOps;
using testing::runChild;
using testing::TempDir;
using testing::temporaryFilesIn;
using testing::writeFailureText;

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Nothing but the named files: no temporary file is left behind.
size_t entries(const TempDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(dir.file("")))) ++n;
  return n;
}

std::string errorOf(const std::string& path, const std::string& bytes, const WriteFn& w = {}) {
  return testing::thrownMessage([&] { writeFileReplacing(path, bytes, w); });
}

TEST(FileWrite, ReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir;
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0755}}) {
    SCOPED_TRACE(mode);
    const std::string p = dir.write("p.ksp", "old contents, longer than the new");
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
    writeFileReplacing(p, "new");
    EXPECT_EQ(readFileBytes(p), "new");
    EXPECT_EQ(modeOf(p), mode);
    EXPECT_EQ(entries(dir), 1u);
  }
}

TEST(FileWrite, ANewFileGetsThePermissionsOfAPlainCreate) {
  TempDir dir;
  const mode_t mask = ::umask(022);
  writeFileReplacing(dir.file("new.ksp"), "x");
  ::umask(mask);
  EXPECT_EQ(readFileBytes(dir.file("new.ksp")), "x");
  EXPECT_EQ(modeOf(dir.file("new.ksp")), mode_t{0644});
}

TEST(FileWrite, ALinkIsFollowedAndStays) {
  TempDir dir;
  const std::string target = dir.write("real.ksp", "old");
  fs::create_symlink(target, dir.file("link.ksp"));
  writeFileReplacing(dir.file("link.ksp"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.ksp")));
  EXPECT_EQ(readFileBytes(target), "new");
}

// A file that is not there is removed already; one that cannot go names the reason.
TEST(FileWrite, RemovesAFileThatIsThere) {
  TempDir dir;
  const std::string p = dir.write("p.ksp.kaldren", "time=default");
  removeFileIfThere(p);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(testing::thrownMessage([&] { removeFileIfThere(p); }), "");
  fs::create_directory(dir.file("folder"));
  EXPECT_EQ(testing::thrownMessage([&] { removeFileIfThere(dir.file("folder")); }),
            "Cannot remove file \"" + dir.file("folder") + "\". " + std::strerror(EISDIR));
}

// Each failure names the file, and the old file is whole afterwards.
TEST(FileWrite, FailuresLeaveTheOldFileWhole) {
  TempDir dir;
  const std::string p = dir.write("p.ksp", "old");

  ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
  EXPECT_EQ(errorOf(p, "new"), "Cannot write file \"" + p + "\". The file is read-only.");
  EXPECT_EQ(readFileBytes(p), "old");
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);

  // A disk that fills up half way.
  int calls = 0;
  const WriteFn fullDisk = [&calls](int fd, const char* data, size_t size) -> ssize_t {
    if (calls++ == 0) return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
  };
  EXPECT_EQ(errorOf(p, "new contents", fullDisk),
            "Cannot write file \"" + p + "\". No space left on device");
  EXPECT_EQ(readFileBytes(p), "old");
  EXPECT_EQ(entries(dir), 1u);

  const std::string missing = dir.file("no/such/dir/p.ksp");
  EXPECT_EQ(errorOf(missing, "new"),
            "Cannot write file \"" + missing + "\". No such file or directory");
}

// Every step of the write failed in turn, over an old file and where there was none:
// the message names the file and the system's reason, the old file is whole to the
// byte, and no temporary file stays behind.
TEST(FileWrite, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
  std::string old;
  for (int i = 0; i < 300; ++i) old += "old line " + std::to_string(i) + "\r\n";
  const std::string bytes(10000, 'n');
  constexpr size_t kLimit = 4096;  // three writes
  for (const bool existed : {true, false}) {
    for (const auto& fault : everyWriteFault(bytes.size(), kLimit)) {
      SCOPED_TRACE(std::string(fault.name) + (existed ? ", over a file" : ", a new file"));
      TempDir dir;
      const std::string p = existed ? dir.write("p.ksp", old) : dir.file("p.ksp");
      FaultyFileOps ops(fault);
      ops.writeLimit = kLimit;
      const std::string message =
          testing::thrownMessage([&] { writeFileReplacing(p, bytes, ops); });
      EXPECT_TRUE(ops.failed());
      EXPECT_EQ(message, writeFailureText(p, fault.error));
      if (existed)
        EXPECT_EQ(readFileBytes(p), old);
      else
        EXPECT_FALSE(fs::exists(p));
      EXPECT_EQ(ops.tempsLeft(), std::vector<std::string>{});
      EXPECT_EQ(entries(dir), existed ? 1u : 0u);
    }
  }
  // The same calls without a failure write the file.
  TempDir dir;
  const std::string p = dir.write("p.ksp", old);
  FaultyFileOps ops;
  ops.writeLimit = kLimit;
  writeFileReplacing(p, bytes, ops);
  EXPECT_EQ(readFileBytes(p), bytes);
  EXPECT_EQ(entries(dir), 1u);
}

// A file handed over in pieces is written as they come: the file is their bytes, and a
// failure at any step (also in a later piece, or in the source itself) leaves the old
// file whole and no temporary file.
TEST(FileWrite, AFileWrittenInPiecesIsTheirBytesAndAFailureLeavesTheOldFile) {
  const std::vector<std::string> pieces{"first ", std::string(5000, 'x'), "y", "last"};
  std::string whole;
  for (const auto& p : pieces) whole += p;
  auto source = [&pieces](size_t throwAt = 99) {
    return [&pieces, throwAt, k = size_t{0}]() mutable -> std::string_view {
      if (k == throwAt) throw Error("The composition failed.");
      return k < pieces.size() ? std::string_view(pieces[k++]) : std::string_view();
    };
  };
  constexpr size_t kLimit = 4096;
  auto faults = everyWriteFault(whole.size(), kLimit);
  faults.push_back({"the source throws", FileStep::Write, 0, 0});
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    TempDir dir;
    const std::string p = dir.write("p.ksp", "old");
    const bool throws = fault.occurrence == 0;
    FaultyFileOps ops = throws ? FaultyFileOps() : FaultyFileOps(fault);
    ops.writeLimit = kLimit;
    const std::string message =
        testing::thrownMessage([&] { writeFileReplacing(p, source(throws ? 2 : 99), ops); });
    EXPECT_EQ(message, throws ? "The composition failed." : writeFailureText(p, fault.error));
    EXPECT_EQ(readFileBytes(p), "old");
    EXPECT_EQ(ops.tempsLeft(), std::vector<std::string>{});
    EXPECT_EQ(entries(dir), 1u);
  }
  TempDir dir;
  const std::string p = dir.write("p.ksp", "old");
  FaultyFileOps ops;
  ops.writeLimit = kLimit;
  writeFileReplacing(p, source(), ops);
  EXPECT_EQ(readFileBytes(p), whole);
  EXPECT_EQ(entries(dir), 1u);
}

// A disk that is really full: a small memory file system, where one can be mounted.
TEST(FileWrite, ARealFullDiskLeavesTheOldFile) {
  TempDir dir;
  const std::string mnt = dir.file("disk");
  fs::create_directory(mnt);
  if (::mount("kaldren-test", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  const std::string p = mnt + "/p.ksp";
  const std::string old(20000, 'o');
  writeFileReplacing(p, old);
  EXPECT_EQ(errorOf(p, std::string(60000, 'n')), writeFailureText(p, ENOSPC));
  EXPECT_EQ(readFileBytes(p), old);
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(mnt)) ++n;
  EXPECT_EQ(n, 1u);
  // Once there is room again, the same write goes through.
  writeFileReplacing(p, std::string(30000, 'n'));
  EXPECT_EQ(readFileBytes(p), std::string(30000, 'n'));
}

// A write killed at any moment leaves the old file or the new one whole, and the next
// write into that folder (of another file too) leaves none of the killed write's
// temporary file, however much of it was written.
TEST(FileWrite, AKilledWriteLeavesAWholeFileAndTheNextWriteNoTemporaryFile) {
  const std::string old(5000, 'o');
  const std::string bytes(12000, 'n');
  for (const auto& kill : everyKillMoment()) {
    SCOPED_TRACE(kill.name);
    TempDir dir;
    const std::string p = dir.write("p.ksp", old);
    const int status = runChild([&] {
      KillingFileOps ops(kill, 4096);
      writeFileReplacing(p, bytes, ops);
    });
    ASSERT_TRUE(testing::killedBySigkill(status)) << status;
    const std::string after = readFileBytes(p);
    EXPECT_TRUE(after == old || after == bytes) << after.size() << " bytes";
    writeFileReplacing(dir.file("other.ksp"), "other");
    EXPECT_EQ(temporaryFilesIn(dir.file("")), std::vector<std::string>{});
    EXPECT_EQ(readFileBytes(p), after);
    EXPECT_EQ(entries(dir), 2u);
  }
}

// Another copy of the program in the middle of a write into the same folder: its
// temporary file stays while this one writes and clears, and its write goes through.
// Only files of the temporary files' name that no write holds are removed.
TEST(FileWrite, ATemporaryFileARunningWriteHoldsIsNotRemoved) {
  TempDir dir;
  const std::string p = dir.write("p.ksp", "old");
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  // The other copy: it writes its first bytes, says so, and waits to be let on.
  struct Paused : FileOps {
    int tell, wait;
    bool first = true;
    ssize_t write(int fd, const char* data, size_t size) override {
      const ssize_t n = FileOps::write(fd, data, std::min<size_t>(size, 8));
      if (first) {
        first = false;
        char c = 'w';
        if (::write(tell, &c, 1) != 1 || ::read(wait, &c, 1) != 1) ::_exit(4);
      }
      return n;
    }
  } paused;
  paused.tell = toParent[1];
  paused.wait = toChild[0];
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(toParent[0]);
    ::close(toChild[1]);
    try {
      writeFileReplacing(p, "the other copy's contents", paused);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(toParent[1]);
  ::close(toChild[0]);
  // However the test ends, the other copy does not outlive it.
  struct Reap {
    pid_t pid;
    int fds[2];
    bool waited = false;
    ~Reap() {
      for (int fd : fds) ::close(fd);
      if (!waited) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  } reap{pid, {toParent[0], toChild[1]}};
  char c = 0;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  const std::vector<std::string> held = temporaryFilesIn(dir.file(""));
  ASSERT_EQ(held.size(), 1u);

  // Left by a killed write: gone. Not of the name: kept.
  dir.write(".kaldren-save-Ab3dE9", "left by a killed write");
  dir.write(".kaldren-save-abc", "not of the name");
  dir.write("kaldren-save-abcdef", "not of the name");
  fs::create_directory(dir.file(".kaldren-save-folder"));
  writeFileReplacing(dir.file("q.ksp"), "q");
  removeLeftoverTemporaryFiles(p);
  std::vector<std::string> kept = {held[0], ".kaldren-save-abc", ".kaldren-save-folder"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(temporaryFilesIn(dir.file("")), kept);
  EXPECT_TRUE(fs::exists(dir.file("kaldren-save-abcdef")));

  c = 'g';
  ASSERT_EQ(::write(toChild[1], &c, 1), 1);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  reap.waited = true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readFileBytes(p), "the other copy's contents");
  EXPECT_FALSE(fs::exists(dir.file(held[0])));
}

// A file system without locks writes unlocked; a new temporary file that another
// copy's clearing has locked (it is about to go) is given up for another.
TEST(FileWrite, ALockThatCannotBeTakenStillWrites) {
  for (const int error : {ENOLCK, EWOULDBLOCK}) {
    SCOPED_TRACE(std::strerror(error));
    TempDir dir;
    const std::string p = dir.write("p.ksp", "old");
    struct Unlockable : FaultyFileOps {
      int error = 0, locks = 0;
      int lock(int fd) override {
        if (locks++ > 0) return FileOps::lock(fd);
        errno = error;
        return -1;
      }
    } ops;
    ops.error = error;
    writeFileReplacing(p, "new", ops);
    EXPECT_EQ(readFileBytes(p), "new");
    EXPECT_EQ(ops.temps.size(), error == ENOLCK ? 1u : 2u);
    EXPECT_EQ(entries(dir), 1u);
  }
}

TEST(FileWrite, AFolderIsNoFile) {
  TempDir dir;
  fs::create_directory(dir.file("sub"));
  EXPECT_EQ(errorOf(dir.file("sub"), "x"),
            "Cannot write file \"" + dir.file("sub") + "\". It is not a file.");
  EXPECT_TRUE(fs::is_directory(dir.file("sub")));
}

}  // namespace
}  // namespace kaldren
