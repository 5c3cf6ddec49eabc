#pragma once
// For the binding's and the window tests: answers a modal window once it is up, from a
// timer, as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kaldren::testing {

// Runs `answer` on the modal window of type W once it is up (or fails after a while).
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
