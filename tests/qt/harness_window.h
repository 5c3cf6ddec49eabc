#pragma once
// The main window of the binding's tests: the harness's window, created as the program
// creates it, under the Qt window that binds it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSize>
#include <QTest>
#include <memory>

#include "qt/main_window.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::testing {

// Creates the harness's window (give it its files first) and the Qt window over it, not
// shown yet. The Qt window must go before the harness.
inline std::unique_ptr<qt::MainWindow> harnessWindow(Harness& h) {
  qtApp();
  h.create();
  return std::make_unique<qt::MainWindow>(*h.form);
}

// Shows `window` at `size` and returns once it is exposed and its events have run.
inline void showAt(qt::MainWindow& window, QSize size) {
  window.resize(size);
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
}

}  // namespace kaldren::testing
