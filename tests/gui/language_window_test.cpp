// The program in Russian on a real X server, and back to English: the language files
// beside the program captioning the main window and the management window. Leaves
// screenshots for a look.
#include <gtest/gtest.h>

#include <QDir>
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

namespace kaldren::qt {
namespace {

using kaldren::testing::guiApp;

void saveShot(const QPixmap& shot, const QString& name) {
  const QString dir = QStringLiteral(KALDREN_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name)) << name.toStdString();
}

// Runs `answer` on the modal window once it is up and painted.
void whenDialog(std::function<void(FormDialog*)> answer) {
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answer, tries, poll] {
    if (auto* d = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
        d && d->isVisible()) {
      QTest::qWait(150);
      answer(d);
      return;
    }
    if (++*tries > 300) {
      ADD_FAILURE() << "no modal window came up";
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

QStringList buttonTexts(FormDialog* d, TForm5& m) {
  QStringList out;
  for (const model::Button* b : {&m.Button2, &m.Button4, &m.Button3, &m.Button8, &m.Button1,
                                 &m.Button6, &m.Button7, &m.Button5})
    out << d->widgets().widgetAs<QPushButton>(*b)->text();
  return out;
}

QStringList menuTitles(MainWindow* w) {
  QStringList out;
  for (QAction* a : w->menuBar()->actions()) out << a->text();
  return out;
}

class LanguageWindowTest : public ::testing::Test {
 protected:
  LanguageWindowTest() {
    guiApp();
    qputenv("XDG_CONFIG_HOME", (config.path() + "/config").toUtf8());
    qputenv("KALDREN_SPLASH_MS", "0");
  }
  ~LanguageWindowTest() override {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  }
  QTemporaryDir config;
};

TEST_F(LanguageWindowTest, RussianAtStartThenBackToEnglish) {
  QtStartupHost host(*qApp, {}, '.');
  host.showSplash();
  host.initApplication();
  host.destroySplash();
  host.createMainWindow();
  TForm1& form = *host.form();
  // As a store saying "Rus" leaves it when the first showing begins.
  form.state().Language = "Rus";

  // The first showing applies Russian, then brings up the management window.
  QStringList atStart;
  QString title;
  whenDialog([&](FormDialog* d) {
    title = d->windowTitle();
    atStart = buttonTexts(d, *form.Form5);
    saveShot(d->grab(), "management_window_russian.png");
    saveShot(QApplication::primaryScreen()->grabWindow(0), "start_russian.png");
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
  EXPECT_EQ(menuTitles(w), (QStringList{"Файл", "Правка", "Инструменты", "Сервис", "Справка"}));
  EXPECT_EQ(w->widgets().widgetAs<QPushButton>(form.schedule.consGraph)->text(), "Построить");
  QTest::qWait(100);
  saveShot(w->grab(), "main_window_russian.png");
  const char* pages[] = {"data_base_russian.png", nullptr, "phase_portrait_russian.png",
                         "pseudo_phase_portrait_russian.png", "five_schedules_russian.png"};
  for (int i = 0; i < tabs->count(); ++i) {
    if (!pages[i]) continue;
    tabs->setCurrentIndex(i);
    QTest::qWait(50);
    saveShot(w->grab(), pages[i]);
  }
  tabs->setCurrentIndex(1);

  // Back to English with the dialog's "English" (the store allows the choice).
  form.Form4->RadioButton3.setEnabled(true);
  form.Form4->RadioButton4.setEnabled(true);
  whenDialog([&](FormDialog* d) {
    auto* english = d->widgets().widgetAs<QRadioButton>(form.Form4->RadioButton3);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(), "Английский");
    QTest::mouseClick(english, Qt::LeftButton, {}, QPoint(8, english->height() / 2));
    EXPECT_EQ(english->text(), "English");
    EXPECT_EQ(d->windowTitle(), "Options");
    QTest::mouseClick(d->widgets().widget(form.Form4->Button1), Qt::LeftButton);
  });
  host.platform().windows.showModal(*form.Form4);
  EXPECT_EQ(form.state().Language, "Eng");
  EXPECT_EQ(tabs->tabText(0), "Data Base");
  EXPECT_EQ(menuTitles(w), (QStringList{"File", "Edit", "Tools", "Service", "Help"}));
  EXPECT_EQ(w->widgets().widgetAs<QPushButton>(form.schedule.consGraph)->text(), "Construct");
  QTest::qWait(100);
  saveShot(w->grab(), "main_window_english_again.png");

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
