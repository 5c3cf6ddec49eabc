/*
 * Runs the program's start-up steps on Qt, each an override called through the StartupHost
 * interface. The form holding the logic is built first, then the window showing it, and both must
 * exist before the window can be shown. Whichever window comes first, splash or main, also ends
 * the OpenGL setting made in the constructor.
 */
#include "qt/startup_host.h"

#include <qwt_plot.h>

#include <utility>

#include "qt/program_look.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

std::string programDirectory() {
  // An empty path stays empty: adding the slash would turn it into the root folder.
  const QString dir = QCoreApplication::applicationDirPath();
  return dir.isEmpty() ? std::string() : fromQ(dir) + "/";
}

bool skipOpenGlSetUp() {
  if (!qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) return false;
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  return true;
}

QtStartupHost::QtStartupHost(QApplication& app, std::vector<std::string> args,
                             char decimalSeparator)
    : app_(app),
      platform_(toQ(kMainCaption)),
      services_(platform_.services()),
      context_{decimalSeparator, std::move(args), programDirectory()},
      dispatcher_(platform_.messages),
      openGlSkipped_(skipOpenGlSetUp()) {}

// The flag is cleared on the first call, so when the main window follows a splash the second call
// leaves the environment alone.
void QtStartupHost::firstWindowMade() {
  // Qt has chosen; the programs this one starts get the user's environment.
  if (std::exchange(openGlSkipped_, false)) qunsetenv("QT_XCB_GL_INTEGRATION");
}

QtStartupHost::~QtStartupHost() {
  // Widgets go before the windows of the logic they show.
  window_.reset();
  splash_.reset();
  form_.reset();
}

void QtStartupHost::showSplash() {
  splash_ = std::make_unique<SplashWindow>(splashForm_);
  splash_->showAndPaint();
  firstWindowMade();
}

void QtStartupHost::initApplication() { applyProgramLook(app_); }

void QtStartupHost::sleepMs(int ms) { platform_.windows.sleepMs(ms); }

void QtStartupHost::destroySplash() {
  if (splash_) splash_->hide();
  splash_.reset();
}

void QtStartupHost::createMainWindow() {
  form_ = std::make_unique<TForm1>(services_, dispatcher_, context_);
  createMain(*form_);
  window_ = std::make_unique<MainWindow>(*form_);
  firstWindowMade();
  // The lookup keeps a bare pointer to the window, so it is usable only while window_ lives. A
  // chart whose widget is not a QwtPlot yields null.
  platform_.charts.setLookup(
      [w = window_.get()](const model::Chart& c) { return w->widgets().widgetAs<QwtPlot>(c); });
  platform_.setParentWidget(window_.get());
}

void QtStartupHost::showMainWindow() {
  window_->showMaximizedAndWait();
  // The form's own show step runs only once the window's wait has returned.
  showMain(*form_);
}

int QtStartupHost::runMessageLoop() {
  // The management window's "Exit" may have ended the run before the loop started.
  if (platform_.windows.terminated()) return 0;
  return app_.exec();
}

}  // namespace kaldren::qt
