// The main window over TForm1: shared actions in menus, tool bar and pop-up menu, the
// caption and tool bar following the model, the layout following the real page size.
#include "qt/main_window.h"

#include <gtest/gtest.h>
#include <qwt_plot_panner.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "harness_window.h"
#include "qt/chart_binder.h"
#include "qt/chart_cursors.h"
#include "qt_app.h"
#include "support/installed_key.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::Harness;
using kaldren::testing::qtApp;

// Each test gets a Harness with one data file in it and a MainWindow bound to that harness's
// TForm1. Tests act on one side and check the other: a caption, hint or size set in the model must
// show in the Qt widgets, and a triggered action, key or click must reach the model. The window
// starts hidden, so tests that need real sizes, visibility or key input call showAt() first. After
// a change whose effect comes through the event loop, they run processEvents() before looking.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    qtApp();
    // The counts come first, 3 columns and 4 rows, then each column from top to bottom with its
    // title in the first row. So "U" holds 5, 6, 7, and the last value, 10, is row 3 of column 2.
    // The file has to be in place before harnessWindow() creates the form.
    h.files.files["/data/t.ksdb"] =
        Harness::lines({"3", "4", "Time", "0", "1", "2", "U", "5", "6", "7", "I", "8", "9", "10"});
    window = testing::harnessWindow(h);
  }
  ~MainWindowTest() override { window.reset(); }  // before the form it shows

  TForm1& form() { return *h.form; }
  void showAt(QSize size) { testing::showAt(*window, size); }
  QMenu* menu(const char* name) {
    // Looks the menu up by object name, not by caption, so it still finds it after a language
    // change. The result is null when no menu has that name.
    return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
  }
  // What the menu shows: its visible entries.
  static QStringList texts(const QMenu* m) {
    QStringList out;
    // Hidden entries are left out and a separator becomes "-", so a position in this list equals a
    // position in actions() only while nothing before it is hidden.
    for (QAction* a : m->actions())
      if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }

  // Declared before the window, because members are destroyed in reverse order and the window
  // refers to the form that the harness owns.
  Harness h;
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, MenusShowTheCommandsInOrder) {
  ASSERT_NE(menu("File1"), nullptr);
  // The picture entry carries its key text in the caption after a tab, which Qt draws in the
  // shortcut column. The text is built with NativeText because the spelling of the keys differs
  // between platforms.
  EXPECT_EQ(texts(menu("File1")),
            (QStringList{"&Open data base", "Open project", "Save project", "Save project as",
                         "&Save as a picture\t" +
                             QKeySequence("Ctrl+Shift+S").toString(QKeySequence::NativeText),
                         "&Print", "-", "Reload data base", "-", "E&xit"}));
  EXPECT_EQ(texts(menu("Edit7")), (QStringList{"Undo", "Redo"}));
  EXPECT_EQ(texts(menu("ools1")),
            (QStringList{"KALDREN converter", "Graph making", "Management window"}));
  EXPECT_EQ(texts(menu("Servise1")), (QStringList{"Options", "Time…", "Import workbook…"}));
  EXPECT_EQ(texts(menu("Help2")), (QStringList{"KALDREN system help", "&About"}));
  QStringList bar;
  for (QAction* a : window->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&Tools", "&Service", "&Help"}));
}

TEST_F(MainWindowTest, OneActionBehindMenuToolBarAndPopup) {
  // action() gives the QAction that stands for a model action. The contains() checks compare
  // pointers, so they prove that the menus and the tool bar hold the same object and not a copy
  // with equal text.
  QAction* open = window->actions().action(form().OpenAction);
  EXPECT_TRUE(menu("File1")->actions().contains(open));
  EXPECT_TRUE(window->toolBar()->actions().contains(open));
  QAction* undo = window->actions().action(form().UndoAction);
  EXPECT_TRUE(menu("Edit7")->actions().contains(undo));
  ASSERT_NE(window->chartMenu(), nullptr);
  EXPECT_TRUE(window->chartMenu()->actions().contains(undo));
  EXPECT_EQ(texts(window->chartMenu()),
            (QStringList{"Undo", "Redo", "Clear", "Abort", "Stop", "Copy chart"}));
  // The other pages' charts: a menu with "Copy chart" alone, the same command.
  QAction* copy = window->actions().action(form().CopyChartAction);
  // These charts lie on other pages, and each has a menu of its own as a child widget. Comparing
  // the whole list with {copy} proves both that the entry is the shared action and that nothing
  // else is in the menu.
  for (model::Chart* c : {&form().phase.Chart2, &form().pseudoPhase.Chart3,
                          &form().fiveSchedules.Chart4, &form().fiveSchedules.Chart8}) {
    SCOPED_TRACE(c->name());
    QWidget* chart = window->widgets().widget(*c);
    ASSERT_NE(chart, nullptr);
    auto* own = chart->findChild<QMenu*>(QStringLiteral("ChartPopupMenu"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actions(), QList<QAction*>{copy});
    // With this policy Qt emits a signal on a right-click instead of calling the widget's own
    // context menu handler, so the menu opens only through what is connected to that signal.
    EXPECT_EQ(chart->contextMenuPolicy(), Qt::CustomContextMenu);
  }

  int printed = 0;
  // Replacing onExecute keeps the real print command from running and counts the calls. A count of
  // 1 also shows that one trigger does not run the command twice.
  form().PrintAction.onExecute = [&] { ++printed; };
  window->actions().action(form().PrintAction)->trigger();
  EXPECT_EQ(printed, 1);

  // The File menu's own caption for "Save to file" still runs that action and follows
  // its enabled state.
  int saved = 0;
  form().SaveToBitmapAction.onExecute = [&] { ++saved; };
  // Entry 4, counted from 0, is "&Save as a picture". It is a QAction separate from the one
  // action() returns, so running the command and following the enabled state are checked for it on
  // its own.
  QAction* picture = menu("File1")->actions().at(4);
  picture->trigger();
  EXPECT_EQ(saved, 1);
  form().SaveToBitmapAction.setEnabled(false);
  EXPECT_FALSE(picture->isEnabled());
  EXPECT_FALSE(window->actions().action(form().SaveToBitmapAction)->isEnabled());

  // The chart menu reads Undo, Redo, Clear, Abort, Stop, Copy chart, so SSAction's entry is number
  // 4. Its text has to change from "Stop" to "Start" along with the model's caption.
  form().SSAction.setCaption("Start");
  EXPECT_EQ(window->chartMenu()->actions().at(4)->text(), "Start");
}

// The Data Base grid's column titles open the table's menu ("Time…"); the readouts' menus
// take the window's language.
TEST_F(MainWindowTest, TheGridsMenuAndTheReadoutsMenuText) {
  // The window was never shown here, yet widget() must still return the grid, with its menu
  // already attached.
  QWidget* grid = window->widgets().widget(form().StringGrid1);
  ASSERT_NE(grid, nullptr);
  auto* own = grid->findChild<QMenu*>(QStringLiteral("GridPopupMenu"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->actions(), QList<QAction*>{window->actions().action(form().TimeAction)});
  EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);

  auto* plot = qobject_cast<ChartPlot*>(window->widgets().widget(form().schedule.Chart1));
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->cursors(), nullptr);
  QMenu* readout = plot->cursors()->readoutMenu();
  EXPECT_EQ(readout->actions().front()->text(), "Copy the readout");
  // All 200 lines are "x", so the check does not depend on which line of a language file holds the
  // readout's text. The file must be added before applyLanguage() looks for it.
  h.files.files[std::string(testing::kProgramDir) + "Languages/Rus.ln"] =
      testing::Harness::lines(std::vector<std::string>(200, "x"));
  form().applyLanguage("Rus");
  EXPECT_EQ(readout->actions().front()->text(), "x");
}

TEST_F(MainWindowTest, MenusFollowTheCaptionsALanguageFileSets) {
  // Captions are set by the item's name. "File1" and the converter's entry show theirs directly,
  // "Open1" passes its caption to the shared action, and "Save1" passes it to the File menu's
  // separate entry, which must keep its key text after the tab.
  form().setMenuCaption("File1", "Файл");
  form().setMenuCaption("Open1", "&Открыть базу данных");
  form().setMenuCaption("Save1", "&Сохранить как рисунок");
  form().setMenuCaption("Converter1", "Конвертер");
  QApplication::processEvents();
  QStringList bar;
  for (QAction* a : window->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar.front(), "Файл");
  QAction* open = window->actions().action(form().OpenAction);
  EXPECT_EQ(open->text(), "&Открыть базу данных");
  EXPECT_EQ(
      menu("File1")->actions().at(4)->text(),
      "&Сохранить как рисунок\t" + QKeySequence("Ctrl+Shift+S").toString(QKeySequence::NativeText));
  EXPECT_EQ(menu("ools1")->actions().at(0)->text(), "Конвертер");
  // The action's own changes keep the item's caption.
  form().OpenAction.setEnabled(false);
  // A change of the enabled state updates the QAction again. If that update also copied the
  // action's own caption, the text from the language file would be lost here.
  EXPECT_EQ(open->text(), "&Открыть базу данных");
  EXPECT_FALSE(open->isEnabled());
  // The same rule for the separate picture entry: a new hint on its action must leave both the
  // translated caption and the key text alone.
  form().SaveToBitmapAction.setHint("Рисунок");
  EXPECT_EQ(
      menu("File1")->actions().at(4)->text(),
      "&Сохранить как рисунок\t" + QKeySequence("Ctrl+Shift+S").toString(QKeySequence::NativeText));
}

// Pairs an action with the shortcut expected for it. The action is a pointer to a member of
// TForm1, so the table needs no form, and form().*c.action picks the object when the case runs.
struct ShortcutCase {
  model::Action TForm1::*action;
  const char* keys;
};

TEST_F(MainWindowTest, ShortcutsFromThePortableText) {
  const ShortcutCase cases[] = {
      {&TForm1::OpenAction, "Ctrl+O"},
      {&TForm1::OpenProjectAction, "Ctrl+F11"},
      {&TForm1::SaveProjectasAction, "Ctrl+Alt+S"},
      {&TForm1::SaveToBitmapAction, "Ctrl+Shift+S"},
      {&TForm1::ExitAction, "Alt+F4"},
      {&TForm1::RedoAction, "Ctrl+Shift+Z"},
      {&TForm1::OptionsAction, "Shift+F1"},
      {&TForm1::HelpAction, "F1"},
      {&TForm1::ClearAction, ""},
  };
  for (const ShortcutCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // QKeySequence parses the portable text, so the comparison is between key codes and not
    // spellings. The empty text of ClearAction gives an empty sequence, meaning that the action
    // must have no shortcut.
    EXPECT_EQ(window->actions().action(form().*c.action)->shortcut(), QKeySequence(c.keys));
  }
}

TEST_F(MainWindowTest, ShortcutRunsTheActionWhileTheToolBarIsHidden) {
  // Qt delivers a shortcut only in a visible window, so the window has to be on the screen before
  // the key is sent.
  showAt({1000, 700});
  int opened = 0;
  form().OpenProjectAction.onExecute = [&] { ++opened; };
  // Qt matches a shortcut through the visible widgets and menus that hold its action. An action
  // held by the hidden tool bar alone would not answer, so Ctrl+F11 has to work through another
  // holder.
  form().setToolBarVisible(false);
  QTest::keyClick(window.get(), Qt::Key_F11, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, ToolBarToolTipsAreTheHintsExceptWhereHidden) {
  showAt({1000, 700});
  // Sends the button the help event that a resting mouse would cause and returns the text of the
  // tip, or an empty string when none appears. The wait for an earlier tip is limited to 100 steps
  // of 20 ms, about 2 seconds.
  auto tipOf = [&](model::Action& a) {
    QWidget* b = window->toolBar()->widgetForAction(window->actions().action(a));
    EXPECT_NE(b, nullptr);
    // A tip fades out on a timer; start each probe with none on the screen.
    QToolTip::hideText();
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(b, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipOf(form().OpenAction), "Open data base");
  EXPECT_EQ(tipOf(form().PrintAction), "Print");
  // These two actions are on the tool bar but must show no tip, so the empty result is the
  // expected one.
  EXPECT_EQ(tipOf(form().SaveProjectAction), "");
  EXPECT_EQ(tipOf(form().mwaction), "");
  QToolTip::hideText();
}

TEST_F(MainWindowTest, CaptionAndToolBarFollowTheModel) {
  showAt({1000, 700});
  EXPECT_EQ(window->windowTitle(), "\"KALDREN\" system");
  // The title takes the file's name without its folder: "/data/t.ksdb" adds " - t.ksdb".
  h.open("/data/t.ksdb", 2);
  EXPECT_EQ(window->windowTitle(), "\"KALDREN\" system - t.ksdb");

  EXPECT_TRUE(window->toolBar()->isVisible());
  // Read while the tool bar still takes up room; the later height has to be greater than this one.
  const int before = form().schedule.TabSheet2.height();
  form().setToolBarVisible(false);
  // Hiding the bar only requests a new layout. The pages get their new height when the posted
  // events run.
  QApplication::processEvents();
  EXPECT_FALSE(window->toolBar()->isVisible());
  // The pages grew by the tool bar's height and the charts were laid out again.
  EXPECT_GT(form().schedule.TabSheet2.height(), before);
  EXPECT_EQ(form().schedule.Chart1.height(), form().schedule.TabSheet2.height());
}

TEST_F(MainWindowTest, PageSizeReachesTheLayout) {
  showAt({1000, 700});
  QWidget* page = window->pages()->currentWidget();
  ASSERT_NE(page, nullptr);
  // Reads the page's size at each call, so the same checks serve before and after the window is
  // resized.
  auto expectLayout = [&] {
    const QSize s = page->size();
    // Every page of the model must have the size of the page on the screen, including pages that
    // have not been shown yet.
    for (model::Page* p : form().PageControl1.pages()) {
      EXPECT_EQ(p->width(), s.width()) << p->name();
      EXPECT_EQ(p->height(), s.height()) << p->name();
    }
    // The chart leaves 140 pixels of the page's width free, 138 on its left and 2 on its right. On
    // a page 1000 wide it is 860 wide and runs from 138 to 998. The model's size and the widget's
    // geometry are checked separately, since either could lag behind the other.
    EXPECT_EQ(form().schedule.Chart1.width(), s.width() - 140);
    EXPECT_EQ(form().schedule.Chart1.height(), s.height());
    EXPECT_EQ(form().StringGrid1.width(), s.width());
    QWidget* chart = window->widgets().widget(form().schedule.Chart1);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->geometry(), QRect(138, 0, s.width() - 140, s.height()));
  };
  expectLayout();
  window->resize(1200, 820);
  QApplication::processEvents();
  expectLayout();
  // Guards against a pass without any resize: the page can be wider than 1000 only if the window's
  // new width of 1200 reached it.
  EXPECT_GT(page->width(), 1000);
}

TEST_F(MainWindowTest, GridAndPickersShowTheOpenedTable) {
  h.open("/data/t.ksdb", 2);
  auto* grid = window->widgets().widgetAs<QTableView>(form().StringGrid1);
  ASSERT_NE(grid, nullptr);
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(m->columnCount(), 3);
  // The titles are row 0 of the model, so the three values of a column make four rows.
  EXPECT_EQ(m->rowCount(), 4);
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "U");
  EXPECT_EQ(m->data(m->index(3, 2)).toString(), "10");
  auto* picker = window->widgets().widgetAs<QComboBox>(form().schedule.ComboBox1);
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->count(), 3);
  EXPECT_EQ(picker->itemText(2), "I");
  EXPECT_EQ(picker->currentText(), "Time");
  auto* five = window->widgets().widgetAs<QComboBox>(form().fiveSchedules.ComboBox5);
  ASSERT_NE(five, nullptr);
  // This picker starts with an empty entry, so it has one more than the table's three columns and
  // each column's index is one higher than in ComboBox1.
  EXPECT_EQ(five->count(), 4);
  EXPECT_EQ(five->itemText(0), "");
}

// A click on a chart's title or maximum label on the "5 Schedules" page reaches the
// page, which shows the chart's information message.
TEST_F(MainWindowTest, FiveScheduleLabelsAnswerAClick) {
  h.open("/data/t.ksdb", 2);
  showAt({1000, 700});
  FiveSchedulesPage& page = form().fiveSchedules;
  page.RadioButton8.click();
  // With the empty entry at 0 and Time at 1, U is at 2. In ComboBox1 the same index would be I.
  page.ComboBox6.setItemIndex(2);  // U
  // The loop after this click fires Timer4 by hand until it is no longer enabled, so the test need
  // not wait in real time. U's values are 5, 6 and 7, which gives the maximum of 7 expected below.
  page.Button9.click();
  while (page.Timer4.enabled()) page.Timer4.fire();
  window->pages()->setCurrentIndex(4);
  QApplication::processEvents();
  for (model::Label* l : {&page.Label24, &page.Label25}) {
    auto* label = qobject_cast<QLabel*>(window->widgets().widget(*l));
    ASSERT_NE(label, nullptr) << l->name();
    // Cleared for each label, so that comparing the whole list proves one click gives exactly one
    // message.
    h.messages.clear();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(h.messages.infos, std::vector<std::string>{"U\n\rU max = 7"}) << l->name();
  }
  h.messages.clear();
  // Only the left button asks for the message, so a right click must leave the list empty.
  QTest::mouseClick(window->widgets().widget(page.Label25), Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_TRUE(h.messages.infos.empty());
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  showAt({1000, 700});
  window->actions().action(form().ExitAction)->trigger();
  EXPECT_FALSE(window->isVisible());
}

// Settings that cannot be stored as the window closes: the message says why, and the
// window closes all the same.
TEST_F(MainWindowTest, AFailedSettingsWriteIsShownAndTheWindowStillCloses) {
  h.settings.holds(kaldren::testing::installedKey());
  showAt({1000, 700});
  // The box is changed while writes still work, and failWrites is set afterwards, so the error
  // belongs to the write made as the window closes.
  form().Form4->CheckBox1.click();  // 3D on, to be stored
  h.settings.failWrites = true;
  // close() returns true only if the window accepted the close event, so the failed write must not
  // veto it.
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(h.messages.errors,
            std::vector<std::string>{"Failed to set data for 'HT': Cannot write file "
                                     "\"settings\". Read-only file system"});
}

TEST_F(MainWindowTest, RightClickOnTheScheduleChartOpensItsMenu) {
  showAt({1000, 700});
  window->pages()->setCurrentIndex(1);
  QApplication::processEvents();
  QWidget* chart = window->widgets().widget(form().schedule.Chart1);
  ASSERT_NE(chart, nullptr);
  const QPoint centre = chart->rect().center();
  // Sends the event to the innermost child under the centre, as Qt does with a real click, or to
  // the chart itself if no child is there. The position must then be in that child's coordinates.
  QWidget* target = chart->childAt(centre) ? chart->childAt(centre) : chart;
  const QPoint at = target->mapFrom(chart, centre);
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &e);
  // The menu is already visible when sendEvent() returns, so it is opened without a loop of its
  // own. With a blocking exec() the test would stop at the event.
  EXPECT_TRUE(window->chartMenu()->isVisible());
  window->chartMenu()->hide();
}

TEST_F(MainWindowTest, PagesNotShownFirstAreBuiltWhenShownWithTheirMenusAndLinks) {
  showAt({1000, 700});
  // The first screen is the schedule's page: the grid and the other pages wait.
  EXPECT_NE(window->widgets().builtWidget(form().schedule.Chart1), nullptr);
  // builtWidget() only reports what exists, so asking does not cause the widget to be built. The
  // checks for null depend on that.
  EXPECT_EQ(window->widgets().builtWidget(form().StringGrid1), nullptr);
  for (model::Chart* c : form().fiveSchedules.charts())
    EXPECT_EQ(window->widgets().builtWidget(*c), nullptr) << c->name();

  const std::vector<model::Page*> sheets = form().PageControl1.pages();
  for (ChartPage* page : form().chartPages()) {
    // The tab's index is the position of the page's sheet among the model's pages, since the tabs
    // are in the same order.
    const auto at = std::find(sheets.begin(), sheets.end(), &page->sheet()) - sheets.begin();
    window->pages()->setCurrentIndex(static_cast<int>(at));
    QApplication::processEvents();
    for (model::Chart* c : page->menuCharts()) {
      // Selecting the tab has to be enough to build the charts; nothing in this loop has asked for
      // them by widget().
      QWidget* chart = window->widgets().builtWidget(*c);
      ASSERT_NE(chart, nullptr) << c->name();
      EXPECT_TRUE(chart->isVisible()) << c->name();
      EXPECT_EQ(chart->contextMenuPolicy(), Qt::CustomContextMenu) << c->name();
      // One chart menu (the readout's own menu beside it is no chart menu).
      const QList<QMenu*> menus =
          chart->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
      EXPECT_EQ(std::count_if(menus.begin(), menus.end(),
                              [](QMenu* m) {
                                return m->objectName() == QLatin1String("PopupMenu1") ||
                                       m->objectName() == QLatin1String("ChartPopupMenu");
                              }),
                1)
          << c->name();
    }
    // A page without linked charts returns null. For a linked one, panning must be horizontal
    // only, which shows that the link was also applied to charts built after the window was
    // created.
    if (model::ChartLink* link = page->linkedCharts()) {
      for (model::Chart* c : link->charts()) {
        EXPECT_EQ(window->widgets().widgetAs<ChartPlot>(*c)->panner()->orientations(),
                  Qt::Horizontal)
            << c->name();
      }
    }
  }
  window->pages()->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(window->widgets().builtWidget(form().StringGrid1)->isVisible());
}

}  // namespace
}  // namespace kaldren::qt
