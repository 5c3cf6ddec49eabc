// The settings file on disk: where it is, that it is never created, and that a write
// replaces it whole or not at all.
#include "settings/reg_file_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "data/faulty_file_ops.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;
using model::SettingsValue;

// Read as binary so that the CR LF line ends are compared as they are on disk. A file that cannot
// be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream is a temporary, so the bytes are flushed and the file
// closed before the function returns.
void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Each test gets a new folder of its own, holding nothing at first. Tests can therefore count its
// entries to find temporary files a write left behind.
class RegFileStoreTest : public ::testing::Test {
 protected:
  RegFileStoreTest() {
    // mkdtemp writes the final name over the X's, so this must be a local array and not a pointer
    // to a literal.
    char tmpl[] = "/tmp/kaldren-settings-XXXXXX";
    dir = ::mkdtemp(tmpl);
    path = dir / "Kaldren System.reg";
  }
  ~RegFileStoreTest() override {
    // Gives the owner full access to the folder again, since remove_all cannot empty a folder it
    // may not write to.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir, path;
  const std::string kFile =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n"
      "\"Languages\"=\"Eng\"\r\n\"HT\"=dword:00000000\r\n";
};

TEST_F(RegFileStoreTest, AbsentFileIsNoKeyAndIsNeverCreated) {
  RegFileStore store(path.string());
  EXPECT_FALSE(store.keyExists());
  // The write must throw and not make the file: an absent file means there is no key, and a write
  // does not change that.
  EXPECT_THROW(store.writeKey({{"HT", SettingsValue::ofNumber(1)}}), Error);
  EXPECT_FALSE(fs::exists(path));
  fs::create_directory(path);  // a folder of that name is no key either
  EXPECT_FALSE(store.keyExists());
  // An empty path is what userSettingsPath returns when the environment names no home.
  EXPECT_FALSE(RegFileStore("").keyExists());
}

TEST_F(RegFileStoreTest, ReadsAndWritesTheKey) {
  put(path, kFile);
  RegFileStore store(path.string());
  ASSERT_TRUE(store.keyExists());
  const model::SettingsValues v = store.readKey();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].second, SettingsValue::ofNumber(0));

  // "ht" finds the stored "HT": its number is changed in place and the file's spelling kept.
  // "Graph3D" is new and goes to the end, and "Languages", not named in the write, stays as it
  // was.
  store.writeKey({{"ht", SettingsValue::ofNumber(1)}, {"Graph3D", SettingsValue::ofNumber(1)}});
  EXPECT_EQ(slurp(path),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n"
            "\"Languages\"=\"Eng\"\r\n\"HT\"=dword:00000001\r\n\"Graph3D\"=dword:00000001\r\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A write that replaces the file could easily lose both: renaming over the link would leave a
// plain file in its place, and a new file would get default permissions. The link must stay a
// link, its target must get the new value, and the mode must still be read and write for the owner
// alone.
TEST_F(RegFileStoreTest, KeepsPermissionsAndFollowsALink) {
  const fs::path real = dir / "real.reg";
  put(real, kFile);
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, path);
  RegFileStore(path.string()).writeKey({{"HT", SettingsValue::ofNumber(1)}});
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_NE(slurp(real).find("\"HT\"=dword:00000001"), std::string::npos);
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegFileStoreTest, AFailedWriteLeavesTheFileWhole) {
  put(path, kFile);
  RegFileStore store(path.string());
  // A file size limit makes the write fail as a full disk would, whoever runs the test.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit tight = old;
  tight.rlim_cur = 16;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &tight);
  const std::string message = testing::thrownMessage([&] {
    store.writeKey({{"HT", SettingsValue::ofNumber(1)}});
  });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Cannot write file \"" + path.string() + "\". File too large");
  EXPECT_EQ(slurp(path), kFile);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Each step of the write failed in turn: the message names the file and the system's
// reason, and the file and its folder are as before.
TEST_F(RegFileStoreTest, AFailureAtAnyStepOfTheWriteLeavesTheFileWhole) {
  const model::SettingsValues values = {{"HT", SettingsValue::ofNumber(1)},
                                        {"Graph3D", SettingsValue::ofNumber(1)}};
  // How long the new file is, from a write that goes through.
  const fs::path scratch = dir / "scratch" / "Kaldren System.reg";
  fs::create_directory(scratch.parent_path());
  put(scratch, kFile);
  RegFileStore(scratch.string()).writeKey(values);
  const size_t newSize = fs::file_size(scratch);
  fs::remove_all(scratch.parent_path());
  for (const auto& fault : testing::everyWriteFault(newSize, 32)) {
    SCOPED_TRACE(fault.name);
    put(path, kFile);
    testing::FaultyFileOps ops(fault);
    ops.writeLimit = 32;
    RegFileStore store(path.string(), ops);
    const std::string message = testing::thrownMessage([&] { store.writeKey(values); });
    EXPECT_TRUE(ops.failed());
    EXPECT_EQ(message, testing::writeFailureText(path.string(), fault.error));
    EXPECT_EQ(slurp(path), kFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(store.readKey().size(), 2u);
  }
}

// The program killed at any moment of the write of its settings as it closes: the file
// holds the old key or the new one, and after the next start's first read nothing else
// is beside it.
TEST_F(RegFileStoreTest, AWriteKilledAtClosingLeavesNothingAfterTheNextStart) {
  std::string padding;  // a key long enough to take several writes
  for (int i = 0; i < 40; ++i) padding += "; a comment line of the key\r\n";
  const std::string old = kFile + padding;
  const model::SettingsValues values = {{"HT", SettingsValue::ofNumber(1)}};
  for (const auto& kill : testing::everyKillMoment()) {
    SCOPED_TRACE(kill.name);
    put(path, old);
    const int status = testing::runChild([&] {
      testing::KillingFileOps ops(kill, 256);
      RegFileStore(path.string(), ops).writeKey(values);
    });
    ASSERT_TRUE(testing::killedBySigkill(status)) << status;
    RegFileStore store(path.string());
    const model::SettingsValues key = store.readKey();
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(slurp(path), key[1].second.number == 0
                               ? old
                               : kFile.substr(0, kFile.size() - 10) + "00000001\r\n" + padding);
  }
}

TEST_F(RegFileStoreTest, ABrokenFileIsReportedAndNotOverwritten) {
  put(path, "HT=1\n");
  RegFileStore store(path.string());
  EXPECT_TRUE(store.keyExists());
  const std::string message = testing::thrownMessage([&] { store.readKey(); });
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_THROW(store.writeKey({{"HT", SettingsValue::ofNumber(1)}}), Error);
  EXPECT_EQ(slurp(path), "HT=1\n");
}

TEST(UserSettingsPath, FromTheEnvironment) {
  // Copied into strings because the pointers from getenv may not survive the setenv calls below.
  const std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Tells unset from set but empty, which the copy above cannot; the variable is restored to
  // whichever it was.
  const bool hadXdg = std::getenv("XDG_CONFIG_HOME") != nullptr;
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* path;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/SoftWare/Kaldren System.reg"},
      {nullptr, "/home/u", "/home/u/.config/SoftWare/Kaldren System.reg"},
      {"", "/home/u", "/home/u/.config/SoftWare/Kaldren System.reg"},
      {"relative/conf", "/home/u", "/home/u/.config/SoftWare/Kaldren System.reg"},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(userSettingsPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
  ::setenv("HOME", oldHome.c_str(), 1);
  if (hadXdg)
    ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kaldren
