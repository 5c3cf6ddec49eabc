#pragma once
// The order in which the program starts: splash on the screen, a blocking pause, the
// main window created (reading a file named on the command line) and shown maximised,
// then the message loop.
#include <string>

namespace kaldren {

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  // Creates the splash window, shows it and paints it at once.
  virtual void showSplash() = 0;
  virtual void initApplication() = 0;
  // Blocks; no events are processed meanwhile.
  virtual void sleepMs(int ms) = 0;
  virtual void destroySplash() = 0;
  // Creates the main window (its FormCreate runs).
  virtual void createMainWindow() = 0;
  // Shows it maximised (its FormShow and FormResize run).
  virtual void showMainWindow() = 0;
  virtual int runMessageLoop() = 0;
};

// How long the splash stays: 3000 ms, or KALDREN_SPLASH_MS when set (tests).
int splashMilliseconds();

int runProgram(StartupHost& host);

class TForm1;
// Creation and first showing of the main window as user events: a failure is shown in
// an error box and ends that step's remaining work; the window still opens.
void createMain(TForm1& form);
void showMain(TForm1& form);

}  // namespace kaldren
