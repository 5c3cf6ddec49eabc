/*
 * Runs the start sequence against a host that only logs each call, so the order can be compared as
 * a list without a window or a real wait. The variable that sets the splash pause belongs to the
 * whole process, so each test sets or clears it itself.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kaldren {
namespace {

struct RecordingHost : StartupHost {
  std::vector<std::string> log;
  void showSplash() override { log.push_back("splash shown"); }
  void initApplication() override { log.push_back("init"); }
  void sleepMs(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
  void destroySplash() override { log.push_back("splash destroyed"); }
  void createMainWindow() override { log.push_back("create"); }
  void showMainWindow() override { log.push_back("show"); }
  int runMessageLoop() override {
    log.push_back("loop");
    // The loop's result has to come back from runProgram unchanged.
    return 7;
  }
};

TEST(Startup, OrderAndSplashPause) {
  unsetenv("KALDREN_SPLASH_MS");
  RecordingHost host;
  EXPECT_EQ(runProgram(host), 7);
  EXPECT_EQ(host.log, (std::vector<std::string>{"splash shown", "init", "sleep 3000",
                                                "splash destroyed", "create", "show", "loop"}));
}

// Only a plain number from 0 up is taken: "12x" gives 3000, not 12.
TEST(Startup, SplashPauseFromEnvironment) {
  const struct {
    const char* value;
    int ms;
  } cases[] = {{"0", 0}, {"250", 250}, {"", 3000}, {"abc", 3000}, {"-5", 3000}, {"12x", 3000}};
  for (const auto& c : cases) {
    setenv("KALDREN_SPLASH_MS", c.value, 1);
    EXPECT_EQ(splashMilliseconds(), c.ms) << c.value;
  }
  unsetenv("KALDREN_SPLASH_MS");
}

}  // namespace
}  // namespace kaldren
