#pragma once
// The QApplication of the window tests: a real platform (an X server; the test command
// starts Xvfb), made on first use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "qt/main_window.h"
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

// The folder of the tests' screenshots, build/screenshots, made when missing: what a
// person looks at after a run.
inline QString screenshotDir() {
  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  return dir;
}

// `window` as it paints itself, saved there as `name`.
inline void saveScreenshot(QWidget& window, const QString& name) {
  EXPECT_TRUE(window.grab().save(screenshotDir() + QLatin1Char('/') + name)) << name.toStdString();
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

// The example data base, copied to a fresh folder, open in the real main window, with a
// configuration folder of its own and no splash pause. No window is made when the copy
// failed (`host` stays empty).
struct SampleWindow {
  SampleWindow() {
    prepare();
    const QString sample = data.path() + "/engine_test.ksdb";
    if (QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample)) open(sample);
  }
  // The same over a file `name` of the fresh folder holding `content`.
  SampleWindow(const QString& name, const QByteArray& content) {
    prepare();
    QFile f(data.path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) return;
    f.close();
    open(f.fileName());
  }
  TForm1& form() { return *host->form(); }
  qt::MainWindow& window() { return *host->window(); }
  qt::WidgetTree& widgets() { return host->window()->widgets(); }

  QTemporaryDir config, data;
  std::unique_ptr<qt::QtStartupHost> host;

 private:
  void prepare() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
  }
  void open(const QString& file) {
    host = std::make_unique<qt::QtStartupHost>(*qApp, std::vector<std::string>{file.toStdString()},
                                               '.');
    openMainWindow(*host);
  }
};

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

// A click with the mouse on the widget of `c`, near its left edge (on a check box's or a
// radio button's mark); the widget must be there and enabled.
inline void clickControl(qt::WidgetTree& widgets, const model::Control& c) {
  QWidget* w = widgets.widget(c);
  ASSERT_NE(w, nullptr) << c.name();
  ASSERT_TRUE(w->isEnabled()) << c.name();
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
}

// Item `item` of `picker` chosen with the keys, as pickByKeys does; the model follows.
inline void pickItem(qt::WidgetTree& widgets, model::ComboBox& picker, int item) {
  auto* box = widgets.widgetAs<QComboBox>(picker);
  ASSERT_NE(box, nullptr);
  pickByKeys(box, item);
  ASSERT_EQ(picker.itemIndex(), item);
}

}  // namespace kaldren::testing
