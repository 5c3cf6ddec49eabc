// The menu bar's titles from the keyboard on a real X server: Alt with a title's marked
// letter opens its menu, in Russian (Alt+Ф, "Файл") and in English (Alt+F, "File").
// And the focus mark of a control that a click gave the focus, in the program's own look.
// Leaves screenshots for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "gui_app.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::SampleWindow;

struct MenuKeyCase {
  const char* name;
  const char* language;
  Qt::Key key;
  const char* letter;
  const char* title;
  const char* firstEntry;
};

class MenuKeysWindowTest : public ::testing::TestWithParam<MenuKeyCase> {};

TEST_P(MenuKeysWindowTest, AltWithTheMarkedLetterOpensFile) {
  const MenuKeyCase& c = GetParam();
  SampleWindow s;
  ASSERT_TRUE(s.host);
  if (QWidget* m = QApplication::activeModalWidget()) m->close();
  s.form().applyLanguage(c.language);
  MainWindow& w = s.window();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QMenu* file = w.menuBar()->findChild<QMenu*>(QStringLiteral("File1"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), QString::fromUtf8(c.title));
  ASSERT_FALSE(file->isVisible());

  // As the X server's keyboard gives them: Alt down, the letter, both up again.
  QWindow* win = w.windowHandle();
  const QString letter = QString::fromUtf8(c.letter);
  QTest::sendKeyEvent(QTest::Press, win, Qt::Key_Alt, QString(), Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Press, win, c.key, letter, Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, win, c.key, letter, Qt::AltModifier);
  QTest::sendKeyEvent(QTest::Release, win, Qt::Key_Alt, QString(), Qt::NoModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 3000));
  EXPECT_EQ(file->actions().at(0)->text(), QString::fromUtf8(c.firstEntry));
  QTest::qWait(200);
  // What the X server shows: the window with the menu open over it.
  const QRect area = w.frameGeometry().united(file->geometry());
  const QPixmap shot =
      QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(shot.save(dir + QStringLiteral("/alt_file_menu_%1.png").arg(c.name)));

  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MenuKeysWindowTest,
    ::testing::Values(MenuKeyCase{"russian", "Rus", Qt::Key(0x0424), "ф", "&Файл",
                                  "&Открыть базу данных"},
                      MenuKeyCase{"english", "Eng", Qt::Key_F, "f", "&File", "&Open data base"}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& i) { return std::string(i.param.name); });

TEST(FocusMarkWindowTest, AClickedButtonShowsItHasTheFocus) {
  SampleWindow s;
  ASSERT_TRUE(s.host);
  if (QWidget* m = QApplication::activeModalWidget()) m->close();
  MainWindow& w = s.window();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* construct = s.widgets().widgetAs<QPushButton>(s.form().schedule.consGraph);
  ASSERT_NE(construct, nullptr);
  construct->clearFocus();
  QTest::qWait(50);
  const QImage without = construct->grab().toImage();
  construct->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(construct->hasFocus());
  QTest::qWait(50);
  const QImage with = construct->grab().toImage();
  EXPECT_NE(with, without);
  const QString dir = kaldren::testing::screenshotDir();
  EXPECT_TRUE(construct->parentWidget()->grab().save(dir + "/focus_mark_construct.png"));
}

}  // namespace
}  // namespace kaldren::qt
