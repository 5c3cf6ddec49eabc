// The options dialog over the real main window: its window, what its controls change on
// the screen (the tool bar and the pages' layout), and the settings file written when
// the main window closes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <string>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/startup_host.h"
#include "settings/reg_file.h"
#include "support/installed_key.h"
#include "support/key_file.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;
using kaldren::testing::installedKey;
using kaldren::testing::whenModal;

class OptionsWindowTest : public ::testing::Test {
 protected:
  OptionsWindowTest() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
    sample = data.path() + "/engine_test.ksdb";
    EXPECT_TRUE(QFile::copy(KALDREN_SOURCE_DIR "/examples/engine_test.ksdb", sample));
    keyPath = config.path() + "/config/SoftWare/Kaldren System.reg";
  }
  ~OptionsWindowTest() override {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  void installKey(const model::SettingsValues& values) {
    QDir().mkpath(config.path() + "/config/SoftWare");
    const std::string text = kaldren::testing::keyFileText(values);
    QFile f(keyPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  model::SettingsValues storedKey() {
    QFile f(keyPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    return RegFile::parse(std::string_view(bytes.constData(), bytes.size())).values();
  }
  static uint32_t valueOf(const model::SettingsValues& key, const std::string& name) {
    for (const auto& [n, v] : key)
      if (n == name) return v.number;
    ADD_FAILURE() << name << " not stored";
    return 99;
  }
  // A check box takes a click on its box or its text, not on the space after them.
  static void clickBox(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
  }
  static void saveShot(const QPixmap& shot, const QString& name) {
    const QString dir = kaldren::testing::screenshotDir();
    EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name)) << name.toStdString();
  }

  QTemporaryDir config, data;
  QString sample, keyPath;
};

TEST_F(OptionsWindowTest, TheDialogChangesTheWindowAndClosingStoresIt) {
  // The tool bar hidden, the phase portrait's line type a pair of two zeros.
  installKey(installedKey({{"HT", 1}, {"PPLineTypeThin", 0}, {"PPLineTypeFat", 0}}));
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  MainWindow& w = *host.window();
  TForm1& form = *host.form();
  QApplication::processEvents();
  EXPECT_FALSE(w.toolBar()->isVisible());
  const int pageWithout = w.pages()->currentWidget()->height();
  EXPECT_EQ(form.schedule.TabSheet2.height(), pageWithout);
  EXPECT_EQ(form.schedule.Chart1.height(), pageWithout);

  // Shown by its command: the dialog's own size and colour, over the middle of the
  // main window; both phase buttons cleared. "Hide Toolbar" is clicked off and the
  // dialog left with Escape.
  QSize size;
  QColor background;
  QPoint offCentre;
  bool thinShown = true, fatShown = true, fixed = false, minimisable = false;
  whenModal<FormDialog>([&](FormDialog* d) {
    size = d->size();
    fixed = d->minimumSize() == d->maximumSize();
    minimisable = d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    background = d->palette().color(QPalette::Window);
    offCentre = d->frameGeometry().center() - w.frameGeometry().center();
    thinShown = d->widgets().widgetAs<QRadioButton>(form.Form4->RadioButton5)->isChecked();
    fatShown = d->widgets().widgetAs<QRadioButton>(form.Form4->RadioButton6)->isChecked();
    saveShot(d->grab(), "options_dialog.png");
    clickBox(d->widgets().widget(form.Form4->CheckBox3));
    QTest::keyClick(d, Qt::Key_Escape);
  });
  form.OptionsAction.userExecute();
  EXPECT_EQ(size, QSize(525, 319));
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(minimisable);
  EXPECT_EQ(background, QColor(227, 242, 251));
  EXPECT_LE(offCentre.manhattanLength(), 2);
  EXPECT_FALSE(thinShown);
  EXPECT_FALSE(fatShown);

  // The change stayed, and the pages gave the tool bar its room at once.
  EXPECT_FALSE(form.Form4->CheckBox3.checked());
  QApplication::processEvents();
  EXPECT_TRUE(w.toolBar()->isVisible());
  const int pageWith = w.pages()->currentWidget()->height();
  EXPECT_EQ(pageWithout - pageWith, w.toolBar()->height());
  EXPECT_EQ(form.schedule.Chart1.height(), pageWith);

  // The close box keeps changes too: "3D" on.
  whenModal<FormDialog>([&](FormDialog* d) {
    clickBox(d->widgets().widget(form.Form4->CheckBox1));
    d->close();
  });
  form.OptionsAction.userExecute();
  EXPECT_TRUE(form.schedule.Chart1.view3D());

  // And "OK": the schedule's legend off.
  bool closedByOk = false;
  whenModal<FormDialog>([&](FormDialog* d) {
    clickBox(d->widgets().widget(form.Form4->CheckBox2));
    QTest::mouseClick(d->widgets().widget(form.Form4->Button1), Qt::LeftButton);
    closedByOk = !d->isVisible();
  });
  form.OptionsAction.userExecute();
  EXPECT_TRUE(closedByOk);
  EXPECT_FALSE(form.schedule.Chart1.legendVisible());

  form.ExitAction.userExecute();
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  const model::SettingsValues stored = storedKey();
  EXPECT_EQ(valueOf(stored, "HT"), 0u);
  EXPECT_EQ(valueOf(stored, "Graph3D"), 1u);
  EXPECT_EQ(valueOf(stored, "GraphLegend"), 0u);
  // The pair shown with both buttons cleared is stored as one choice: Fat.
  EXPECT_EQ(valueOf(stored, "PPLineTypeThin"), 0u);
  EXPECT_EQ(valueOf(stored, "PPLineTypeFat"), 1u);
  EXPECT_EQ(stored.front().second.text, "Eng");  // the language is not written on close
}

TEST_F(OptionsWindowTest, WithoutTheKeyClosingWritesNothing) {
  QtStartupHost host(*qApp, {sample.toStdString()}, '.');
  kaldren::testing::openMainWindow(host);
  host.form()->Form4->CheckBox1.click();
  host.window()->close();
  EXPECT_FALSE(QFile::exists(keyPath));
  EXPECT_FALSE(QDir(config.path() + "/config/SoftWare").exists());
}

}  // namespace
}  // namespace kaldren::qt
