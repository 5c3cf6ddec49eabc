// The program in Russian on a real X server, and back to English: the language files
// beside the program captioning the main window and the management window. Leaves
// screenshots for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "qt/startup_host.h"
#include "support/when_modal.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

// A failed save is reported under the picture's name but does not stop the test, because
// EXPECT_TRUE carries on where ASSERT_TRUE would return.
void saveShot(const QPixmap& shot, const QString& name) {
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name)) << name.toStdString();
}

// Runs `answer` on the modal window once it is up and painted.
void whenDialog(std::function<void(FormDialog*)> answer) {
  // Must be armed before the call that opens the dialog, since the tests expect that call to
  // return only once the dialog is closed. `answer` is copied into the callback, but the locals it
  // captures by reference must still be alive when it runs.
  kaldren::testing::whenModal<FormDialog>([answer](FormDialog* d) {
    QTest::qWait(150);
    answer(d);
  });
}

// The texts come back in the order of this list, not by button number: Button2 first, Button5
// last. The expected lists in the test depend on that order.
QStringList buttonTexts(FormDialog* d, TForm5& m) {
  QStringList out;
  for (const model::Button* b : {&m.Button2, &m.Button4, &m.Button3, &m.Button8, &m.Button1,
                                 &m.Button6, &m.Button7, &m.Button5})
    out << d->widgets().widgetAs<QPushButton>(*b)->text();
  return out;
}

// The texts keep their "&" shortcut marks, so the comparisons also check which letter is
// underlined in each language.
QStringList menuTitles(MainWindow* w) {
  QStringList out;
  for (QAction* a : w->menuBar()->actions()) out << a->text();
  return out;
}

class LanguageWindowTest : public ::testing::Test {
 protected:
  LanguageWindowTest() {
    guiApp();
    // `config` is a member, so its folder already exists when this body runs. The variables are
    // set here so that they are in place before the test body creates its host.
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
  }
  ~LanguageWindowTest() override {
    // A dialog still modal when the test ends is closed here, so that it does not stay up after
    // the fixture is gone.
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  // The settings key as the installer leaves it, with `language` stored.
  void installKey(const char* language) {
    // QFile creates the file but not its folders, so the path is made first. It must match the
    // folder in keyPath().
    QDir().mkpath(config.path() + "/config/SoftWare");
    QFile key(keyPath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    QByteArray text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n";
    // The language is a quoted string value, unlike the numbers below, which are written as
    // dwords.
    text += QByteArray("\"Languages\"=\"") + language + "\"\r\n";
    const char* values[] = {"ScreenForm=1",
                            "HT=0",
                            "GraphLegend=1",
                            "Graph3D=0",
                            "PPLegend=0",
                            "PPPLegend=0",
                            "5GRGraphsProperties=1",
                            "5GRTimeShow=1",
                            "GraphLineTypeThin=1",
                            "GraphLineTypeFat=0",
                            "PPLineTypeThin=1",
                            "PPLineTypeFat=0",
                            "PPPLineTypeThin=1",
                            "PPPLineTypeFat=0",
                            "5GraphsLineTypeThin=1",
                            "5GraphsLineTypeFat=0",
                            "PP2GS=0",
                            "PPP2GS=0"};
    for (const char* v : values) {
      const QByteArray nv(v);
      const int eq = nv.indexOf('=');
      // Seven zeros and the digit after "=" make the eight digits of a dword: "HT=0" is split at
      // index 2 and becomes "HT"=dword:00000000. The entries above must therefore keep to a single
      // hexadecimal digit.
      text += "\"" + nv.left(eq) + "\"=dword:0000000" + nv.mid(eq + 1) + "\r\n";
    }
    // The file is flushed and closed when `key` goes out of scope, so the whole text is on disk
    // once this method returns.
    key.write(text);
  }
  QString keyPath() const { return config.path() + "/config/SoftWare/Kaldren System.reg"; }
  QByteArray storedKey() const {
    QFile key(keyPath());
    // A key that cannot be opened reads as empty, so a search in it fails the expectation.
    return key.open(QIODevice::ReadOnly) ? key.readAll() : QByteArray();
  }
  QTemporaryDir config;
};

TEST_F(LanguageWindowTest, RussianAtStartThenBackToEnglish) {
  // The key has to be in place before the host starts up, or there would be no stored Russian to
  // apply.
  installKey("Rus");
  QtStartupHost host(*qApp, {}, '.');
  // The steps of openMainWindow are written out because the dialog's answer needs the form, which
  // is fetched after createMainWindow, and must be armed before showMainWindow.
  host.showSplash();
  host.initApplication();
  host.destroySplash();
  host.createMainWindow();
  TForm1& form = *host.form();

  // The first showing applies Russian, then brings up the management window.
  QStringList atStart;
  QString title;
  whenDialog([&](FormDialog* d) {
    title = d->windowTitle();
    atStart = buttonTexts(d, *form.Form5);
    saveShot(d->grab(), "management_window_russian.png");
    // Unlike the grab of the dialog alone, this takes the whole screen, with whatever stands
    // around the dialog.
    saveShot(QApplication::primaryScreen()->grabWindow(0), "start_russian.png");
    // Closing the dialog lets showMainWindow return. Had no dialog come up, `title` and `atStart`
    // would still be empty and the checks below would fail.
    d->reject();
  });
  host.showMainWindow();
  EXPECT_EQ(title, "Окно управления");
  EXPECT_EQ(atStart,
            (QStringList{"График", "Фазовый портрет", "Псевдофазовый портрет", "5 графиков",
                         "&Открыть базу данных", "База данных", "KALDREN system help", "Выход"}));

  MainWindow* w = host.window();
  QTabWidget* tabs = w->pages();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), "База данных");
  EXPECT_EQ(tabs->tabText(1), "График");
  EXPECT_EQ(menuTitles(w),
            (QStringList{"&Файл", "&Правка", "&Инструменты", "С&ервис", "&Справка"}));
  EXPECT_EQ(w->widgets().widgetAs<QPushButton>(form.schedule.consGraph)->text(), "Построить");
  QTest::qWait(100);
  saveShot(w->grab(), "main_window_russian.png");
  // Indexed by tab, with nullptr for the tab to skip: index 1 was already shot above. The array
  // needs an entry for each tab the window has.
  const char* pages[] = {"data_base_russian.png", nullptr, "phase_portrait_russian.png",
                         "pseudo_phase_portrait_russian.png", "five_schedules_russian.png"};
  // The portraits with their lower charts, so their "Properties" show too.
  form.Form4->CheckBox8.setChecked(true);
  form.Form4->CheckBox9.setChecked(true);
  for (int i = 0; i < tabs->count(); ++i) {
    if (!pages[i]) continue;
    tabs->setCurrentIndex(i);
    QTest::qWait(50);
    saveShot(w->grab(), pages[i]);
  }
  // The tab and the two check boxes are put back before the options dialog opens, so the later
  // English shot shows the Schedule page.
  tabs->setCurrentIndex(1);
  form.Form4->CheckBox8.setChecked(false);
  form.Form4->CheckBox9.setChecked(false);

  // Back to English with the options dialog's "English".
  whenDialog([&](FormDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Настройки");
    saveShot(d->grab(), "options_russian.png");
    auto* english = d->widgets().widgetAs<QRadioButton>(form.Form4->RadioButton3);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(), "Английский");
    // The click lands 8 pixels from the left edge at mid-height, on the button's mark. The two
    // checks after it run with the dialog still open, so the captions must change on the click
    // itself, before OK.
    QTest::mouseClick(english, Qt::LeftButton, {}, QPoint(8, english->height() / 2));
    EXPECT_EQ(english->text(), "English");
    EXPECT_EQ(d->windowTitle(), "Options");
    QTest::qWait(100);
    saveShot(d->grab(), "options_english_again.png");
    // This click has to close the dialog, as userExecute below is expected to return with the new
    // language in force.
    QTest::mouseClick(d->widgets().widget(form.Form4->Button1), Qt::LeftButton);
  });
  form.OptionsAction.userExecute();
  EXPECT_EQ(form.state().Language, "Eng");
  // The switch is stored at once.
  EXPECT_TRUE(storedKey().contains("\"Languages\"=\"Eng\"")) << storedKey().toStdString();
  // The same window and tab objects are read again, which shows that they are recaptioned in place
  // without a restart.
  EXPECT_EQ(tabs->tabText(0), "Data Base");
  EXPECT_EQ(menuTitles(w), (QStringList{"&File", "&Edit", "&Tools", "&Service", "&Help"}));
  EXPECT_EQ(w->widgets().widgetAs<QPushButton>(form.schedule.consGraph)->text(), "Construct");
  QTest::qWait(100);
  saveShot(w->grab(), "main_window_english_again.png");

  // `again` starts empty and `title` still holds the Russian caption, so both checks fail if the
  // management window does not open a second time.
  QStringList again;
  whenDialog([&](FormDialog* d) {
    title = d->windowTitle();
    again = buttonTexts(d, *form.Form5);
    saveShot(d->grab(), "management_window_english_again.png");
    d->reject();
  });
  form.mwaction.userExecute();
  EXPECT_EQ(title, "Management window");
  EXPECT_EQ(again, (QStringList{"Schedule", "Phase portrait", "Pseudo-phase portait", "5 Schedules",
                                "&Open data base", "Data Base", "KALDREN system help", "E&xit"}));
}

}  // namespace
}  // namespace kaldren::qt
