#pragma once
// For the binding's and the window tests: answers a modal window once it is up, from a
// timer, as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kaldren::testing {

// How long a test waits for a modal window to come up (or to go once answered) before it
// fails and closes it: far more than a loaded machine takes, far less than the test's
// own time limit, so a test never waits for a hand that does not come.
inline constexpr int kModalWaitMs = 10000;

// Runs `answer` on the modal window of type W once it is up (or fails after
// kModalWaitMs). The polling timer belongs to the application and is deleted once it has
// answered or given up.
template <class W>
void whenModal(std::function<void(W*)> answer) {
  auto* poll = new QTimer(QCoreApplication::instance());
  QElapsedTimer since;
  since.start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, since] {
    poll->setInterval(10);
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      poll->stop();
      poll->deleteLater();
      answer(w);
      return;
    }
    if (since.elapsed() > kModalWaitMs) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no modal window came up";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
  });
  poll->start(0);
}

}  // namespace kaldren::testing
