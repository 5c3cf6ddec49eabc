#pragma once
// For the binding's and the window tests: answers a modal window once it is up, from a
// timer, as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kaldren::testing {

// Runs `answer` on the modal window of type W once it is up (or fails after a while). The
// polling timer belongs to the application and is deleted once it has answered or given
// up.
template <class W>
void whenModal(std::function<void(W*)> answer) {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, tries = 0]() mutable {
    poll->setInterval(10);
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      poll->stop();
      poll->deleteLater();
      answer(w);
      return;
    }
    if (++tries > 200) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no modal window came up";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    }
  });
  poll->start(0);
}

}  // namespace kaldren::testing
