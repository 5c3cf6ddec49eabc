#pragma once
// The one QApplication of a binding test process, made on first use (on Qt's offscreen
// platform unless the environment names another).
#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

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

// Runs `answer` on the modal window once it is up (or fails after a while).
template <class W>
void whenModal(std::function<void(W*)> answer) {
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answer, tries, poll] {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      answer(w);
      return;
    }
    if (++*tries > 200) {
      ADD_FAILURE() << "no modal window came up";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

}  // namespace kaldren::testing
