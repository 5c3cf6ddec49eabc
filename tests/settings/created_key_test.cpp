// The key a new user starts with, as scripts/create_settings_key.sh writes it (the set-up
// and the installed launcher run it): read by the program as the key the options' tests
// assume, in the place the program looks, and never written over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "settings/reg_file_store.h"
#include "support/installed_key.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets the variable for the test (nullopt: unsets it) and puts it back afterwards.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvVar() { set(old_); }

 private:
  void set(const std::optional<std::string>& v) {
    if (v)
      ::setenv(name_, v->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

class CreatedKey : public ::testing::Test {
 protected:
  CreatedKey() {
    char tmpl[] = "/tmp/kaldren-created-key-XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  ~CreatedKey() override { fs::remove_all(dir); }

  // Runs the script in `dir` with the process's environment; its exit status.
  int createKey() {
    const std::string command = "cd '" + dir.string() +
                                "' && sh '" KALDREN_SOURCE_DIR
                                "/scripts/create_settings_key.sh' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(CreatedKey, ReadsAsEveryOptionAtItsDesignStateInEnglish) {
  EnvVar xdg("XDG_CONFIG_HOME", (dir / "config").string());
  ASSERT_EQ(createKey(), 0);
  RegFileStore store(userSettingsPath());
  ASSERT_TRUE(store.keyExists()) << store.path();
  EXPECT_EQ(store.readKey(), testing::installedKey());
}

TEST_F(CreatedKey, StandsWhereTheProgramLooksForIt) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;  // nullopt: unset
    bool xdgInDir;                   // the value is made a folder under dir
    bool withHome;
  };
  const Case cases[] = {
      {"config home named", "xdg", true, true},
      {"config home unset", std::nullopt, false, true},
      {"config home empty", "", false, true},
      {"config home relative", "relative/config", false, true},
      {"no home either", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    EnvVar xdg("XDG_CONFIG_HOME", c.xdgInDir ? std::optional((dir / *c.xdg).string()) : c.xdg);
    EnvVar home("HOME", c.withHome ? std::optional((dir / "home").string()) : std::nullopt);
    const int status = createKey();
    const std::string expected = userSettingsPath();
    if (expected.empty()) {
      // Nowhere to put it: the script says so and writes nothing.
      EXPECT_NE(status, 0);
      EXPECT_TRUE(fs::is_empty(dir));
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(fs::is_regular_file(expected)) << expected;
      // Nothing beside it: no folder named after a relative path, no temporary file.
      size_t files = 0;
      for (const auto& e : fs::recursive_directory_iterator(dir)) files += e.is_regular_file();
      EXPECT_EQ(files, 1u);
    }
  }
}

TEST_F(CreatedKey, AKeyThereIsLeftAsItIs) {
  EnvVar xdg("XDG_CONFIG_HOME", (dir / "config").string());
  const fs::path key = userSettingsPath();
  fs::create_directories(key.parent_path());
  const std::string mine =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Kaldren System]\r\n\"Languages\"=\"Rus\"\r\n";
  std::ofstream(key, std::ios::binary) << mine;
  EXPECT_EQ(createKey(), 0);
  EXPECT_EQ(slurp(key), mine);
  EXPECT_EQ(std::distance(fs::directory_iterator(key.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kaldren
