#pragma once
// The program's start-up on Qt: splash, main window, message loop, over the real
// platform services.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/simple_forms.h"
#include "app/startup.h"
#include "qt/main_window.h"
#include "qt/platform_services.h"
#include "qt/splash_window.h"

namespace kaldren::qt {

// The folder of the running program's file, ending in '/'.
std::string programDirectory();

// Every window of the program is drawn in memory, never with OpenGL, yet Qt's X11
// platform loads the OpenGL driver (and, with no GPU, a software renderer and its
// compiler) when it makes the first window, to choose the window's visual: about 40 ms
// of every start. This tells it to use none, unless the user's environment names one
// (true when it did). Read when the first window is made, so it must come before that.
bool skipOpenGlSetUp();

class QtStartupHost : public StartupHost {
 public:
  // `args`: the command-line parameters after the program name.
  QtStartupHost(QApplication& app, std::vector<std::string> args, char decimalSeparator);
  ~QtStartupHost() override;

  void showSplash() override;
  void initApplication() override;
  void sleepMs(int ms) override;
  void destroySplash() override;
  void createMainWindow() override;
  void showMainWindow() override;
  int runMessageLoop() override;

  TForm1* form() const { return form_.get(); }
  MainWindow* window() const { return window_.get(); }
  SplashWindow* splash() const { return splash_.get(); }
  PlatformServices& platform() { return platform_; }

 private:
  // Takes back what skipOpenGlSetUp set, once Qt has read it.
  void firstWindowMade();

  QApplication& app_;
  PlatformServices platform_;
  model::Services services_;
  ProgramContext context_;
  model::Dispatcher dispatcher_;
  TForm2 splashForm_;
  bool openGlSkipped_;
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace kaldren::qt
