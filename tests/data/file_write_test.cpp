#include "data/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "data/test_files.h"
#include "data/text_lines.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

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
  try {
    writeFileReplacing(path, bytes, w);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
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

TEST(FileWrite, AFolderIsNoFile) {
  TempDir dir;
  fs::create_directory(dir.file("sub"));
  EXPECT_EQ(errorOf(dir.file("sub"), "x"),
            "Cannot write file \"" + dir.file("sub") + "\". It is not a file.");
  EXPECT_TRUE(fs::is_directory(dir.file("sub")));
}

}  // namespace
}  // namespace kaldren
