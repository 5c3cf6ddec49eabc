#pragma once
// The one QApplication of a binding test process, made on first use (on Qt's offscreen
// platform unless the environment names another).
#include <QApplication>
#include <QByteArray>

namespace kaldren::testing {

inline QApplication& qtApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Our own widget dialogs, so a test can find and drive them.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  static int argc = 1;
  static char name[] = "qt_tests";
  static char* argv[] = {name, nullptr};
  // Lives to the end of the process: widgets of other tests may still refer to it.
  return *new QApplication(argc, argv);
}

}  // namespace kaldren::testing
