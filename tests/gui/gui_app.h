#pragma once
// The QApplication of the window tests: a real platform (an X server; the test command
// starts Xvfb), made on first use.
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "qt/startup_host.h"

namespace kaldren::testing {

inline QApplication& guiApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "The window tests need an X server: run them under xvfb-run.\n");
    std::exit(1);
  }
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  return *new QApplication(argc, argv);
}

// The start-up without the splash's pause and without the message loop: the main window
// is created on the host's command line and shown.
inline void openMainWindow(qt::QtStartupHost& host) {
  host.showSplash();
  host.initApplication();
  host.destroySplash();
  host.createMainWindow();
  host.showMainWindow();
}

// Pixels of `img` within a small distance of `c` (the sum of the channels' differences
// below `tolerance`).
inline int pixelsNear(const QImage& img, QColor c, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
              std::abs(p.blue() - c.blue()) <
          tolerance)
        ++n;
    }
  return n;
}

// Chooses item `item` of a drop-down list as the user does with the keys: Home, then Down.
inline void pickByKeys(QComboBox* box, int item) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < item; ++i) QTest::keyClick(box, Qt::Key_Down);
  QApplication::processEvents();
}

}  // namespace kaldren::testing
