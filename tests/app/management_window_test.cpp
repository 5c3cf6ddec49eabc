// The management window, the help pages, the companion programs and the about box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/startup.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;
using testing::kProgramDir;

// Drives the management window, help, about box and companion program items through a scripted
// harness, then compares what the harness recorded. No one answers a modal window here:
// h.windows.whileShown runs while a window is up and plays the user's clicks, so it has to be set
// before the action that shows the window. Afterwards modalShown lists what came up, modalClosed
// what its own controls closed, and terminated tells whether the run was ended. The two help paths
// serve both as keys of the in-memory files and as the document names expected back from the
// shell.
const std::string kEngHelp = std::string(kProgramDir) + "Help/Eng/KALDREN system help eng.htm";
const std::string kRusHelp = std::string(kProgramDir) + "Help/Rus/KALDREN system help rus.htm";

// The numbers fit together: the picture is 270 high, the rows start at 276 and 307, and a button
// of 25 leaves 6 between them (276 + 25 = 301). The second row ends at 332, inside the height of
// 339. Moving one number means checking the others.
TEST(ManagementWindow, ButtonsStandInTwoRowsInKeyboardOrder) {
  Harness h;
  TForm1& f = h.createAndShow();
  TForm5& m = *f.Form5;
  EXPECT_EQ(m.caption(), "Management window");
  EXPECT_EQ(m.clientWidth(), 840);
  EXPECT_EQ(m.clientHeight(), 339);
  EXPECT_TRUE(m.fixedSize());
  EXPECT_FALSE(m.minimizeBox());  // a close box only
  EXPECT_EQ(m.placement(), model::Form::Placement::ScreenCentre);
  EXPECT_EQ(m.Image1.width(), 840);
  EXPECT_EQ(m.Image1.height(), 270);

  struct Case {
    model::Button* button;
    const char* caption;
    int left, top;
  };
  // The position in this table is the expected keyboard position, so a new button has to be
  // entered at its place in the order, not at the end.
  const Case cases[] = {
      {&m.Button2, "Schedule", 15, 276},
      {&m.Button4, "Phase portrait", 217, 276},
      {&m.Button3, "Pseudo-phase portait", 419, 276},
      {&m.Button8, "5 Schedules", 621, 276},
      {&m.Button1, "Open data base", 15, 307},
      {&m.Button6, "Data base", 217, 307},
      {&m.Button7, "KALDREN system help", 419, 307},
      {&m.Button5, "Exit", 621, 307},
  };
  // The keyboard follows the order the buttons stand among the window's controls.
  std::vector<const model::Control*> order;
  for (const model::Control* c : m.children())
    if (c->kind() == model::Kind::Button) order.push_back(c);
  // Has to stop the test here: the loop below indexes order by the length of cases and would read
  // past the end of a shorter list.
  ASSERT_EQ(order.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Compares addresses, so another button with the same caption would not pass.
    EXPECT_EQ(order[i], c.button) << c.caption;
    EXPECT_EQ(c.button->caption(), c.caption);
    EXPECT_EQ(c.button->left(), c.left) << c.caption;
    EXPECT_EQ(c.button->top(), c.top) << c.caption;
    EXPECT_EQ(c.button->width(), 200) << c.caption;
    EXPECT_EQ(c.button->height(), 25) << c.caption;
  }
}

TEST(ManagementWindow, PageButtonsSelectTheirPageAndClose) {
  struct Case {
    // A pointer to member, because the table is built before any window exists; it is applied to
    // the Form5 of that pass's own harness.
    model::Button TForm5::*button;
    int page;
  };
  const Case cases[] = {{&TForm5::Button2, 1},
                        {&TForm5::Button4, 2},
                        {&TForm5::Button3, 3},
                        {&TForm5::Button8, 4},
                        {&TForm5::Button6, 0}};
  for (const auto& c : cases) {
    Harness h;
    TForm1& f = h.createAndShow();
    // Starts on a page other than the expected one, so the click has to make the change: page 1 is
    // reached from 2, the others from 1.
    f.PageControl1.setActivePageIndex(c.page == 1 ? 2 : 1);
    h.windows.whileShown = [&](model::Form&) { ((*f.Form5).*c.button).click(); };
    f.mwaction.userExecute();
    EXPECT_EQ(f.PageControl1.activePageIndex(), c.page);
    // createAndShow has already shown this window once, with no script and so no entry here. The
    // single entry therefore belongs to the button's click.
    EXPECT_EQ(h.windows.modalClosed, std::vector<const model::Form*>{f.Form5.get()}) << c.page;
    EXPECT_FALSE(h.windows.terminated);
  }
}

TEST(ManagementWindow, OpenDataBaseRunsTheWindowsOpenAndStaysOpen) {
  Harness h;
  h.files.files["/d/t.txt"] = Harness::lines({"A", "1", "2"});
  TForm1& f = h.createAndShow();
  // The answer is queued before the window comes up, because the click inside whileShown asks the
  // dialog at once. The 3 is the filter, which takes the file as one column titled by its first
  // line.
  h.dialogs.answers.push_back(testing::ScriptedDialogs::Answer{"/d/t.txt", 3});
  h.windows.whileShown = [&](model::Form&) { f.Form5->Button1.click(); };
  f.mwaction.userExecute();
  EXPECT_EQ(h.dialogs.openCount, 1);
  // An empty list means the button did not close its window, unlike the page buttons.
  EXPECT_TRUE(h.windows.modalClosed.empty());
  EXPECT_EQ(f.table().cell(0, 0), "A");
  EXPECT_TRUE(f.schedule.consGraph.enabled());
  // While the window's open command is off (a run holds the data), so is the button.
  f.OpenAction.setEnabled(false);
  EXPECT_FALSE(f.Form5->Button1.enabled());
  // A click on the disabled button must not reach the dialog, so the count stays at 1.
  f.Form5->Button1.click();
  EXPECT_EQ(h.dialogs.openCount, 1);
  f.OpenAction.setEnabled(true);
  EXPECT_TRUE(f.Form5->Button1.enabled());
}

TEST(ManagementWindow, ExitAtStartEndsTheRunWithoutClosingTheMainWindow) {
  Harness h;
  int closes = 0;
  // Set before the main window is created, so it reaches the window through h.form at the time of
  // the call and not through f, which does not exist yet.
  h.windows.whileShown = [&](model::Form& w) {
    if (&w == h.form->Form5.get()) h.form->Form5->Button5.click();
  };
  // Plain create, not createAndShow: the close counter has to be in place before showMain brings
  // up the management window.
  TForm1& f = h.create();
  f.onClose = [&] { ++closes; };
  showMain(f);
  EXPECT_EQ(h.windows.modalShown, std::vector<std::string>{"Management window"});
  EXPECT_TRUE(h.windows.terminated);
  EXPECT_EQ(closes, 0);  // so the options are not stored
}

// The same button as in the test before, with the other outcome: once the main window is up, Exit
// closes that window and does not end the run directly. The close waits until the modal window has
// gone, which the check inside whileShown pins down.
TEST(ManagementWindow, ExitFromTheMenuClosesTheMainWindowAsItsExitDoes) {
  Harness h;
  TForm1& f = h.createAndShow();
  int closes = 0;
  f.onClose = [&] { ++closes; };
  h.windows.whileShown = [&](model::Form&) {
    f.Form5->Button5.click();
    EXPECT_EQ(closes, 0) << "the main window closes once the management window is gone";
  };
  f.mwaction.userExecute();
  EXPECT_EQ(h.windows.modalClosed, std::vector<const model::Form*>{f.Form5.get()});
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(h.windows.terminated);
  // Closed by its close box next time: the main window stays.
  h.windows.whileShown = nullptr;
  // The request to exit must not outlast the showing it was made in; if it were remembered, closes
  // would go to 2 here.
  f.mwaction.userExecute();
  EXPECT_EQ(closes, 1);
}

TEST(ManagementWindow, ShownAtStartOnlyWithoutAParameterAndWithItsOption) {
  struct Case {
    std::vector<std::string> args;
    bool option;
    bool shown;
  };
  // A path counts as a parameter even when no such file exists, and holds the window back. An
  // empty parameter counts as none, so the last case still shows it.
  const Case cases[] = {
      {{}, true, true}, {{}, false, false}, {{"/d/missing.ksdb"}, true, false}, {{""}, true, true}};
  for (const auto& c : cases) {
    Harness h(c.args);
    TForm1& f = h.create();
    // Has to stand between the two calls: the check box does not exist before create, and showMain
    // is where its state is used.
    f.Form4->CheckBox10.setChecked(c.option);
    showMain(f);
    EXPECT_EQ(h.windows.modalShown.size(), c.shown ? 1u : 0u)
        << (c.args.empty() ? "no parameter" : c.args.front()) << " option " << c.option;
  }
}

// Puts both pages in place before the main window is created. Members are built before the
// constructor's body runs, so h is ready to take the files.
class HelpTest : public ::testing::Test {
 protected:
  HelpTest() {
    h.files.files[kEngHelp] = "<html></html>";
    h.files.files[kRusHelp] = "<html></html>";
    f = &h.createAndShow();
  }
  Harness h;
  TForm1* f = nullptr;
};

// Each window picks its page by the caption of one of its own buttons: the main window by
// Construct, the management window by Exit. The two can therefore disagree, as the last two cases
// show.
TEST_F(HelpTest, PageOfTheInterfacesLanguage) {
  struct Case {
    const char* construct;  // what the language file made of the Construct caption
    const char* exit;       // and of the management window's Exit
    // A reference is enough, as the two path constants live at namespace scope and outlast the
    // table.
    const std::string& mainPage;
    const std::string& managementPage;
  };
  const Case cases[] = {
      {"Construct", "Exit", kEngHelp, kEngHelp},
      {"Построить", "Выход", kRusHelp, kRusHelp},
      // Another Russian word for either: that window's help is the English page.
      {"Построение", "Выход", kEngHelp, kRusHelp},
      {"Построить", "Выйти", kRusHelp, kEngHelp},
  };
  for (const auto& c : cases) {
    // One harness serves the whole loop, so documents opened by the previous case have to be
    // dropped first.
    h.shell.documents.clear();
    f->schedule.consGraph.setCaption(c.construct);
    f->Form5->Button5.setCaption(c.exit);
    f->HelpAction.userExecute();
    f->Form5->Button7.click();
    EXPECT_EQ(h.shell.documents, (std::vector<std::string>{c.mainPage, c.managementPage}))
        << c.construct << " / " << c.exit;
  }
  EXPECT_TRUE(h.windows.modalClosed.empty());  // the help leaves the window open
}

TEST_F(HelpTest, NothingWithoutTheHelpFolder) {
  // Emptied after the window was created, so the test also shows that the pages are looked for at
  // the click and not remembered from the start.
  h.files.files.clear();
  f->HelpAction.userExecute();
  f->Form5->Button7.click();
  EXPECT_TRUE(h.shell.documents.empty());
  EXPECT_TRUE(h.messages.errors.empty());
  EXPECT_TRUE(h.messages.infos.empty());
}

// A companion program starts from beside ours when it is there; when it is not, the
// menu item says so, with the path it was looked for at.
TEST(CompanionPrograms, StartedFromBesideTheProgramOrSaidMissing) {
  struct Case {
    const char* item;
    std::vector<std::string> present;
    std::string started;  // empty: nothing
    std::string said;     // the error shown; empty: none
  };
  const std::string dir = kProgramDir;
  const std::string noConverter =
      "KALDREN converter is not installed beside the program (" + dir + "KALDREN_converter).";
  const std::string noGraphMaking =
      "Graph making is not installed beside the program (" + dir + "Vizuz_izoved).";
  // With both names present the one without the extension wins. A companion's file does not stand
  // in for the other one, and the error names the path without .exe although both names are tried.
  const Case cases[] = {
      {"Converter1", {}, "", noConverter},
      {"Converter1", {"KALDREN_converter"}, dir + "KALDREN_converter", ""},
      {"Converter1", {"KALDREN_converter.exe"}, dir + "KALDREN_converter.exe", ""},
      {"Converter1", {"KALDREN_converter", "KALDREN_converter.exe"}, dir + "KALDREN_converter", ""},
      {"Converter1", {"Vizuz_izoved"}, "", noConverter},
      {"Graphmaking1", {}, "", noGraphMaking},
      {"Graphmaking1", {"Vizuz_izoved"}, dir + "Vizuz_izoved", ""},
      {"Graphmaking1", {"Vizuz_izoved.exe"}, dir + "Vizuz_izoved.exe", ""},
      {"Graphmaking1", {"KALDREN_converter.exe"}, "", noGraphMaking},
  };
  for (const auto& c : cases) {
    Harness h;
    for (const auto& name : c.present) h.files.files[dir + name] = "program";
    TForm1& f = h.createAndShow();
    const model::MenuItem* item = f.menuItem(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    // Checked before the dispatch, since an item without a handler would leave nothing to call.
    ASSERT_TRUE(item->onClick) << c.item;
    f.dispatch(item->onClick);
    // Nothing expected becomes an empty list, not a list with one empty string, which would not
    // match a shell that started nothing.
    const std::vector<std::string> expected =
        c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started};
    EXPECT_EQ(h.shell.programs, expected) << c.item << " " << c.present.size();
    const std::vector<std::string> said =
        c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said};
    EXPECT_EQ(h.messages.errors, said) << c.item << " " << c.present.size();
    EXPECT_TRUE(h.messages.infos.empty());
  }
}

// Reads a language file from the source tree byte for byte; binary mode keeps its line ends. A
// file that cannot be opened gives an empty string, not an error.
std::string shipped(const char* name) {
  std::ifstream in(std::string(KALDREN_SOURCE_DIR) + "/dist/Languages/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message is in the interface's language, and the path is the whole path even when
// the program was started from its own folder by a relative name.
TEST(CompanionPrograms, MissingOneSaidInTheLanguageWithTheWholePath) {
  // Stands in for a working folder: the relative KALDREN_converter becomes
  // /home/u/kaldren/KALDREN_converter. It is declared before h, so it is destroyed after it and
  // the pointer given to h.services stays good.
  struct WorkingFolderFiles : testing::MemoryFiles {
    std::string absolutePath(const std::string& p) override { return "/home/u/kaldren/" + p; }
  } files;
  files.files["Languages/Eng.ln"] = shipped("Eng.ln");
  files.files["Languages/Rus.ln"] = shipped("Rus.ln");
  Harness h;
  // With an empty program folder the paths stay relative, which is why the language files above
  // are keyed as Languages/Eng.ln. Both this and the file service have to be set before the window
  // is created.
  h.context.programDir = "";
  h.services.files = &files;
  TForm1& f = h.createAndShow();
  f.dispatch([&] { f.applyLanguage("Rus"); });
  ASSERT_TRUE(h.messages.errors.empty()) << h.messages.errors[0];
  f.dispatch(f.menuItem("Converter1")->onClick);
  f.dispatch(f.menuItem("Graphmaking1")->onClick);
  // Switching back shows that the text is chosen at the click: the same item that answered in
  // Russian now answers in English.
  f.dispatch([&] { f.applyLanguage("Eng"); });
  f.dispatch(f.menuItem("Converter1")->onClick);
  EXPECT_EQ(h.messages.errors,
            (std::vector<std::string>{
                "Программа «KALDREN converter» не установлена рядом с основной программой "
                "(/home/u/kaldren/KALDREN_converter).",
                "Программа «Graph making» не установлена рядом с основной программой "
                "(/home/u/kaldren/Vizuz_izoved).",
                "KALDREN converter is not installed beside the program "
                "(/home/u/kaldren/KALDREN_converter)."}));
  EXPECT_TRUE(h.shell.programs.empty());
}

TEST(AboutBox, ShownModallyAndClosedByAClickOnItsPicture) {
  Harness h;
  TForm1& f = h.createAndShow();
  TAboutBox& a = *f.AboutBox;
  EXPECT_EQ(a.caption(), "About");
  EXPECT_EQ(a.clientWidth(), 800);
  EXPECT_EQ(a.clientHeight(), 270);
  EXPECT_TRUE(a.borderless());
  EXPECT_EQ(a.placement(), model::Form::Placement::ScreenCentre);
  EXPECT_TRUE(a.Image1.transparent());
  // Drops the management window shown at the start, so that the list below holds the about box
  // alone.
  h.windows.modalShown.clear();
  h.windows.whileShown = [&](model::Form& w) {
    if (&w == &a) a.Image1.click();
  };
  f.AboutAction.userExecute();
  EXPECT_EQ(h.windows.modalShown, std::vector<std::string>{"About"});
  EXPECT_EQ(h.windows.modalClosed, std::vector<const model::Form*>{&a});
}

TEST(StartStates, HelpAboutAndManagementWindowAreOnAtStart) {
  Harness h;
  TForm1& f = h.createAndShow();
  for (const model::Action* a : {&f.HelpAction, &f.AboutAction, &f.mwaction})
    EXPECT_TRUE(a->enabled()) << a->name();
}

}  // namespace
}  // namespace kaldren
