// The main window's pages, commands, menus and start-up states.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;

// The active page index counts from 0, so the expected 1 is "Schedule", the second caption in the
// list.
TEST(MainWindow, PagesInOrderWithScheduleActive) {
  Harness h;
  TForm1& f = h.createAndShow();
  std::vector<std::string> captions;
  for (auto* p : f.PageControl1.pages()) captions.push_back(p->caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Data Base", "Schedule", "Phase portrait",
                                                "Pseudo-phase portait", "5 Schedules"}));
  EXPECT_EQ(f.PageControl1.activePageIndex(), 1);
  EXPECT_EQ(f.caption(), "\"KALDREN\" system");
  EXPECT_EQ(f.clientWidth(), 934);
  EXPECT_EQ(f.clientHeight(), 657);
  EXPECT_EQ(f.minWidth(), 800);
  EXPECT_EQ(f.minHeight(), 500);
}

// Uses create() without showing the window, so these are the states the actions have straight
// after creation with no command-line parameter.
TEST(MainWindow, ActionsCaptionsHintsShortcutsAndStartStates) {
  Harness h;
  TForm1& f = h.create();
  // Each row points at an action inside the form, so the table is usable only while the harness
  // lives.
  struct Row {
    model::Action* a;
    const char *caption, *hint, *shortcut;
    bool enabled;
  } rows[] = {
      {&f.OpenAction, "&Open data base", "Open data base", "Ctrl+O", true},
      {&f.OpenProjectAction, "Open project", "Open project", "Ctrl+F11", true},
      {&f.SaveProjectAction, "Save project", "Save project", "Ctrl+S", false},
      {&f.SaveProjectasAction, "Save project as", "Save project as", "Ctrl+Alt+S", false},
      {&f.SaveToBitmapAction, "&Save to file", "Save as a picture", "Ctrl+Shift+S", true},
      {&f.PrintAction, "&Print", "Print", "Ctrl+P", true},
      {&f.ExitAction, "E&xit", "Exit", "Alt+F4", true},
      {&f.UndoAction, "Undo", "", "Ctrl+Z", false},
      {&f.RedoAction, "Redo", "", "Ctrl+Shift+Z", false},
      {&f.OptionsAction, "Options", "Options", "Shift+F1", true},
      {&f.mwaction, "Management window", "", "", true},
      {&f.HelpAction, "KALDREN system help", "Help", "F1", true},
      {&f.AboutAction, "&About", "About", "Ctrl+A", true},
      {&f.ClearAction, "Clear", "", "", false},
      {&f.AbortAction, "Abort", "", "", false},
      {&f.SSAction, "Stop", "", "", false},
  };
  for (const Row& r : rows) {
    // The same four checks run for each row; the trace adds the action's name to a failure, which
    // would otherwise not say which row broke.
    SCOPED_TRACE(r.a->name());
    EXPECT_EQ(r.a->caption(), r.caption);
    EXPECT_EQ(r.a->hint(), r.hint);
    EXPECT_EQ(r.a->shortcut(), r.shortcut);
    EXPECT_EQ(r.a->enabled(), r.enabled);
  }
}

TEST(MainWindow, MenusToolBarAndPopup) {
  Harness h;
  TForm1& f = h.create();
  // Turns menu items into comparable text: a separator gives "-", an item's own caption wins, and
  // otherwise the caption comes from its action. An item that is neither a separator nor captioned
  // must therefore have an action, or the lambda dereferences null.
  auto names = [](const std::vector<model::MenuItem>& items) {
    std::vector<std::string> out;
    for (const auto& m : items)
      out.push_back(m.separator ? "-" : !m.caption.empty() ? m.caption : m.action->caption());
    return out;
  };
  EXPECT_EQ(names(f.MainMenu1),
            (std::vector<std::string>{"&File", "&Edit", "&Tools", "&Service", "&Help"}));
  std::vector<std::string> file{"&Open data base",
                                "Open project",
                                "Save project",
                                "Save project as",
                                "&Save as a picture",
                                "&Print",
                                "-",
                                "Reload data base"};
  // The slots are in the menu from the start, and their empty text is the caption of their
  // actions. The expected list takes its length from RecentFiles::kMax, so changing that constant
  // needs no edit here.
  file.insert(file.end(), RecentFiles::kMax, "");  // the recent files' slots, empty at start
  file.insert(file.end(), {"-", "E&xit"});
  // The menus are reached by position, in the order checked by the top-level captions above.
  EXPECT_EQ(names(f.MainMenu1[0].items), file);
  EXPECT_EQ(names(f.MainMenu1[1].items), (std::vector<std::string>{"Undo", "Redo"}));
  EXPECT_EQ(names(f.MainMenu1[2].items),
            (std::vector<std::string>{"KALDREN converter", "Graph making", "Management window"}));
  EXPECT_EQ(names(f.MainMenu1[3].items),
            (std::vector<std::string>{"Options", "Time…", "Import workbook…"}));
  EXPECT_EQ(names(f.MainMenu1[4].items),
            (std::vector<std::string>{"KALDREN system help", "&About"}));
  EXPECT_EQ(names(f.PopupMenu1),
            (std::vector<std::string>{"Undo", "Redo", "Clear", "Abort", "Stop", "Copy chart"}));

  // Buttons are compared by their action's name, not its caption. One without an action counts as
  // a separator, and "(no tip)" marks a button whose hint is turned off.
  std::vector<std::string> tools;
  for (const auto& b : f.ToolBar1)
    tools.push_back(!b.action ? "-" : b.action->name() + (b.showHint ? "" : "(no tip)"));
  EXPECT_EQ(tools, (std::vector<std::string>{"OpenAction", "OpenProjectAction", "-",
                                             "SaveProjectAction(no tip)", "SaveToBitmapAction",
                                             "PrintAction", "-", "OptionsAction",
                                             "mwaction(no tip)", "HelpAction"}));
}

// What the command line names decides what is read and what is enabled.
struct StartCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> args;
  // Decides whether the file is put into the harness, and is also the expected DataLoaded. When
  // true, args must hold the path, because args[0] is then read.
  bool exists;
  bool read;  // the table holds the file's cells
  // In the cases below consGraph goes with read, while others and saveAs go with exists: a file
  // that is there but not read still enables them.
  bool consGraph, others, saveAs;
  std::string caption;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, EnableStatesAndCaption) {
  const StartCase& c = GetParam();
  Harness h(c.args);
  if (c.exists) {
    // The ksdb form has two counts ahead of its cells: 1 column and 2 rows, the title "U" and the
    // value "5". The text form has the cells alone. The suffix test is case-sensitive, which is
    // enough for the two spellings used in the cases.
    const std::string content = c.args[0].ends_with("sdb") || c.args[0].ends_with("SDB")
                                    ? Harness::lines({"1", "2", "U", "5"})
                                    : Harness::lines({"U", "5"});
    h.files.files[c.args[0]] = content;
  }
  // The file has to be in the harness before this call, since the command line's file is read
  // during start-up.
  TForm1& f = h.createAndShow();
  EXPECT_EQ(f.schedule.consGraph.enabled(), c.consGraph);
  EXPECT_EQ(f.phase.Button5.enabled(), c.others);
  EXPECT_EQ(f.pseudoPhase.Button6.enabled(), c.others);
  EXPECT_EQ(f.fiveSchedules.Button9.enabled(), c.others);
  EXPECT_EQ(f.SaveProjectasAction.enabled(), c.saveAs);
  EXPECT_FALSE(f.SaveProjectAction.enabled());
  EXPECT_EQ(f.caption(), c.caption);
  // DataLoaded does not prove that cells were read: for "/d/b.Txt" it is true while cell(0, 0) is
  // still empty.
  EXPECT_EQ(f.state().DataLoaded, c.exists);
  EXPECT_EQ(f.table().cell(0, 0), c.read ? "U" : "");
  EXPECT_EQ(f.schedule.ComboBox1.items().size(), c.read ? 1u : 0u);
  EXPECT_TRUE(h.messages.errors.empty());
  // A parameter was given (or not): the management window only without one.
  EXPECT_EQ(h.windows.modalShown.size(), c.args.empty() ? 1u : 0u);
}

// The caption with no file opened. An opened file adds " - " and its name without the directory,
// so "/d.x/e" gives " - e".
const std::string K = "\"KALDREN\" system";
// The extension's case matters: "txt" and "TXT" are read, but "Txt" is not. An extension that is
// not recognised raises no error; it leaves the table empty and Construct on the Schedule page
// disabled. In "noext" the dot belongs to the directory, so the file has no extension.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, StartUp,
    ::testing::Values(
        StartCase{"nothing", {}, false, false, false, false, false, K},
        StartCase{"missing", {"/d/none.ksdb"}, false, false, false, false, false, K},
        StartCase{"ksdb", {"/d/a.ksdb"}, true, true, true, true, true, K + " - a.ksdb"},
        StartCase{"KSDB", {"/d/a.KSDB"}, true, true, true, true, true, K + " - a.KSDB"},
        StartCase{"txt", {"/d/b.txt"}, true, true, true, true, true, K + " - b.txt"},
        StartCase{"TXT", {"/d/b.TXT"}, true, true, true, true, true, K + " - b.TXT"},
        StartCase{"Txt", {"/d/b.Txt"}, true, false, false, true, true, K + " - b.Txt"},
        StartCase{"XLSXcaps", {"/d/c.XLSX"}, true, false, false, true, true, K + " - c.XLSX"},
        StartCase{"unknown", {"/d/e.dat"}, true, false, false, true, true, K + " - e.dat"},
        StartCase{"noext", {"/d.x/e"}, true, false, false, true, true, K + " - e"}),
    [](const auto& i) { return i.param.name; });

// A reader that fails (a broken workbook, a project header line that is no integer) fails like a
// reader error: a message, the window opens, the later creation steps are skipped,
// DataLoaded is already set.
TEST(StartUp, ReaderFailureSkipsLaterStepsButWindowOpens) {
  // The content "x" is invalid for each of these readers, so the path alone picks the reader that
  // fails. Only a part of the message is compared.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/w.xls", "not an Excel workbook"},
      {"/d/w.XLSx", "not an Excel workbook"},
      {"/d/p.ksp", "line 1 of its header: 'x' is not a valid integer value"}};
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    Harness h({path});
    h.files.files[path] = "x";
    TForm1& f = h.createAndShow();
    // Must be an ASSERT: the next line indexes errors[0], which needs at least one entry.
    ASSERT_EQ(h.messages.errors.size(), 1u);
    EXPECT_NE(h.messages.errors[0].find(message), std::string::npos) << h.messages.errors[0];
    EXPECT_TRUE(f.state().DataLoaded);
    EXPECT_EQ(f.caption(), K);
    EXPECT_FALSE(f.fiveSchedules.Button9.enabled());
    EXPECT_FALSE(f.SaveProjectasAction.enabled());
    // Form4 has to exist even after a failed read, since showing the main window comes after
    // creation.
    EXPECT_NE(f.Form4, nullptr);
  }
}

// The first line of a ksdb file is a count, so "three" stops the reading before any cell is taken.
// The whole message is compared here, and Construct stays disabled because no table was read.
TEST(StartUp, BadKsdbCountShowsIntegerMessage) {
  Harness h({"/d/bad.ksdb"});
  h.files.files["/d/bad.ksdb"] = Harness::lines({"three", "4", "T"});
  TForm1& f = h.createAndShow();
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_EQ(h.messages.errors[0], "'three' is not a valid integer value");
  EXPECT_TRUE(f.state().DataLoaded);
  EXPECT_FALSE(f.schedule.consGraph.enabled());
  EXPECT_EQ(f.caption(), K);
}

TEST(StartUp, ManagementWindowFollowsItsOption) {
  {
    // Creation and showing are separate steps here because the option must be changed between
    // them: showMain decides whether the management window opens, and Form4 exists only after
    // create().
    Harness h;
    h.create();
    h.form->Form4->CheckBox10.setChecked(false);
    showMain(*h.form);
    EXPECT_TRUE(h.windows.modalShown.empty());
  }
  {
    Harness h;
    h.createAndShow();
    EXPECT_EQ(h.windows.modalShown, (std::vector<std::string>{"Management window"}));
  }
}

TEST(Layout, ResizeArithmetic) {
  Harness h;
  TForm1& f = h.createAndShow();
  // FormResize works from the sizes of the pages, so they are set by hand before it is called.
  for (auto* p : f.PageControl1.pages()) p->setBounds(0, 0, 900, 600);
  // Splits the phase page: of the 600 pixels the portrait gets 400 and this chart the 200 below
  // it. The pseudo-phase page is left unsplit for comparison.
  f.phase.Chart9.setVisible(true);
  f.FormResize();
  EXPECT_EQ(f.schedule.Chart1.width(), 760);
  EXPECT_EQ(f.schedule.Chart1.height(), 600);
  EXPECT_EQ(f.phase.Chart2.height(), 400);
  EXPECT_EQ(f.phase.Chart9.height(), 200);
  EXPECT_EQ(f.phase.Chart9.top(), 400);
  EXPECT_EQ(f.phase.Chart9.width(), 900);
  EXPECT_EQ(f.phase.Chart2.width(), 500);
  // Labels are placed from the chart's computed size: these two stand 20 pixels past 139 + 500,
  // while Label1 and Label2 below use half the width, 250 + 20, and half the height, 200 - 30.
  EXPECT_EQ(f.phase.Label32.left(), 139 + 500 + 20);
  EXPECT_EQ(f.phase.Label33.left(), 139 + 500 + 20);
  EXPECT_EQ(f.phase.GroupBox10.left(), 139 + 500 + 10);
  EXPECT_EQ(f.phase.Label1.left(), 250 + 20);
  EXPECT_EQ(f.phase.Label2.top(), 200 - 30);
  // Hidden lower chart: the portrait fills the page.
  EXPECT_EQ(f.pseudoPhase.Chart3.width(), 900 - 139);
  EXPECT_EQ(f.pseudoPhase.Chart3.height(), 600);
  // Integer division: 761 / 2 is 380, so the label stands at 400.
  EXPECT_EQ(f.pseudoPhase.Label22.left(), (900 - 139) / 2 + 20);
  EXPECT_EQ(f.pseudoPhase.Label23.top(), 300 - 30);

  // 577 does not divide by five, which brings out the rounding. The height is 577 / 5 = 115, and
  // the charts after the first start at 116 * k - 1: 115, 231, 347, 463. The last is left 577 -
  // 463 = 114.
  for (auto* p : f.PageControl1.pages()) p->setBounds(0, 0, 900, 577);
  f.FormResize();
  model::Chart* five[] = {&f.fiveSchedules.Chart4, &f.fiveSchedules.Chart5, &f.fiveSchedules.Chart6,
                          &f.fiveSchedules.Chart7, &f.fiveSchedules.Chart8};
  model::Label* seconds[] = {&f.fiveSchedules.Label7, &f.fiveSchedules.Label25,
                             &f.fiveSchedules.Label27, &f.fiveSchedules.Label29,
                             &f.fiveSchedules.Label31};
  const int tops[] = {0, 115, 231, 347, 463};
  // The last chart ends at the page's bottom edge, not a pixel below it.
  const int heights[] = {115, 115, 115, 115, 114};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(five[k]->height(), heights[k]);
    EXPECT_EQ(five[k]->top(), tops[k]);
    EXPECT_EQ(five[k]->width(), 696);
    EXPECT_EQ(seconds[k]->top(), tops[k] + 25);
  }
  // Changing the state moves nothing by itself; FormResize has to run again. The charts then start
  // at 139 and take the rest of the page, 900 - 139 = 761.
  f.state().FiveChartsLeft = 139;
  f.FormResize();
  EXPECT_EQ(f.fiveSchedules.Chart8.width(), 761);
  EXPECT_EQ(f.fiveSchedules.Chart8.left(), 139);
}

// The handler is set before the action runs, and the flag shows that Exit reaches the window's
// onClose.
TEST(Exit, ClosesTheWindow) {
  Harness h;
  TForm1& f = h.createAndShow();
  bool closed = false;
  f.onClose = [&] { closed = true; };
  f.ExitAction.userExecute();
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace kaldren
