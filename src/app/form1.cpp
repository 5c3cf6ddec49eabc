/*
 * Builds the main window out of the members its header declares and keeps its menus reachable by
 * name. The constructor sets sizes and dialogs, lets the file commands set themselves up, and then
 * fills the menus, places the controls and connects the actions to their handlers, in that order.
 * Menu entries and tool buttons point at the window's own actions, so one action serves each place
 * that shows it. Later changes to a menu caption or to the tool bar's visibility end in notify(),
 * and only when the value really differs.
 */
#include "app/form1.h"

#include <string>
#include <utility>

#include "base/error.h"
#include "data/readers.h"

namespace kaldren {

using namespace model;

// `services` is kept as a reference, so it has to outlive the window, while `context` is moved in.
// fileCommands.setUp() must come before buildMenus(), which reads the name of each entry in
// RecentFileActions and would dereference a null pointer if the slots were still empty.
TForm1::TForm1(Services& services, Dispatcher& dispatcher, ProgramContext context)
    : Form("TForm1", kMainCaption, &dispatcher), services_(services), context_(std::move(context)) {
  setClientSize(934, 657);
  setMinSize(800, 500);
  setBackground(colors::White);
  OpenDialog1.title = "Open";
  OpenDialog1.filter = openDataFilter();
  OpenDialog1.filterIndex = 1;
  OpenDialog2.title = "Open project";
  OpenDialog2.filter = dialogFilter(*readerOf(FileKind::Project));
  SaveDialog2.title = "Save project as";
  // Copied from OpenDialog2, so that dialog's filter has to be set first.
  SaveDialog2.filter = OpenDialog2.filter;
  SaveDialog2.defaultExt = "ksp";
  SaveDialog1.title = "Save";
  SaveDialog1.filter = pictureFilter({});
  PageControl1.setActivePageIndex(1);
  fileCommands.setUp();
  buildMenus();
  layoutControls();
  wireHandlers();
  runs_.addDataCommand(OpenAction);
  runs_.addDataCommand(OpenProjectAction);
}

// Goes from the active index to its sheet and then looks for the chart page that owns this sheet.
// The result is null when no page is active, when the index is past the end, or when the sheet
// belongs to no chart page, as with the Data Base page; callers must check for it.
ChartPage* TForm1::shownChartPage() {
  const auto& sheets = PageControl1.pages();
  const int shown = PageControl1.activePageIndex();
  // The negative test comes first because the cast would turn -1 into a huge unsigned number.
  if (shown < 0 || static_cast<size_t>(shown) >= sheets.size()) return nullptr;
  for (ChartPage* p : chartPages())
    if (&p->sheet() == sheets[static_cast<size_t>(shown)]) return p;
  return nullptr;
}

void TForm1::setLanguageChoiceEnabled(bool on) {
  // Form4 may not exist yet; the call then has no effect and is not remembered for later.
  if (Form4) Form4->GroupBox3.setEnabled(on);
}

TForm1::~TForm1() = default;

void TForm1::setToolBarVisible(bool on) {
  if (on == toolBarVisible_) return;
  toolBarVisible_ = on;
  notify();
}

void TForm1::buildMenus() {
  // An entry that shows an action, under the design name of the menu item when it has
  // one (the language files caption those by name).
  auto item = [](Action* a, std::string caption = {}, std::string name = {}) {
    MenuItem m;
    // Without a design name the item takes its action's name, so setMenuCaption() finds Reload as
    // "ReloadAction" but Open as "Open1".
    m.name = name.empty() ? a->name() : std::move(name);
    m.action = a;
    m.caption = std::move(caption);
    return m;
  };
  auto separator = [] {
    MenuItem m;
    m.separator = true;
    return m;
  };
  auto submenu = [](std::string name, std::string caption, std::vector<MenuItem> items) {
    MenuItem m;
    m.name = std::move(name);
    m.caption = std::move(caption);
    m.items = std::move(items);
    return m;
  };
  // The two companion programs have no action of their own, so their items carry a click handler
  // directly.
  MenuItem converter;
  converter.name = "Converter1";
  converter.caption = "KALDREN converter";
  converter.onClick = [this] { Converter1Click(); };
  MenuItem graphMaking;
  graphMaking.name = "Graphmaking1";
  graphMaking.caption = "Graph making";
  graphMaking.onClick = [this] { Graphmaking1Click(); };

  MainMenu1 = {
      submenu("File1", "&File",
              {item(&OpenAction, {}, "Open1"), item(&OpenProjectAction), item(&SaveProjectAction),
               item(&SaveProjectasAction), item(&SaveToBitmapAction, "&Save as a picture", "Save1"),
               item(&PrintAction, {}, "Print1"), separator(), item(&ExitAction, {}, "Exit1")}),
      submenu("Edit7", "&Edit", {item(&UndoAction), item(&RedoAction)}),
      submenu("ools1", "&Tools", {converter, graphMaking, item(&mwaction)}),
      submenu(
          "Servise1", "&Service",
          {item(&OptionsAction, {}, "Options1"), item(&TimeAction), item(&ImportWorkbookAction)}),
      submenu("Help2", "&Help", {item(&HelpAction), item(&AboutAction, {}, "Help1")}),
  };
  // Above Exit, in a group of their own: Reload and the recent files (only the slots the
  // list fills show).
  std::vector<MenuItem>& file = MainMenu1[0].items;
  std::vector<MenuItem> reopen{item(&ReloadAction)};
  for (const auto& a : RecentFileActions) reopen.push_back(item(a.get()));
  reopen.push_back(separator());
  // end() - 1 is Exit, which must therefore stay the last item of the first menu. The tail
  // becomes: separator, Reload, the recent slots, separator, Exit.
  file.insert(file.end() - 1, reopen.begin(), reopen.end());
  ToolBar1 = {{&OpenAction, true},
              {&OpenProjectAction, true},
              {nullptr, false},
              {&SaveProjectAction, false},
              {&SaveToBitmapAction, true},
              {&PrintAction, true},
              {nullptr, false},
              {&OptionsAction, true},
              {&mwaction, false},
              {&HelpAction, true}};
  PopupMenu1 = {item(&UndoAction),  item(&RedoAction), item(&ClearAction),
                item(&AbortAction), item(&SSAction),   item(&CopyChartAction)};
  ChartPopupMenu = {item(&CopyChartAction)};
  GridPopupMenu = {item(&TimeAction)};
}

void TForm1::layoutControls() {
  PageControl1.setBounds(0, 0, 934, 657);
  // The pages are 8 narrower and 28 lower than the page control; 926 by 629 is also the initial
  // dataPageWidth_ and dataPageHeight_ in the header.
  for (Page* p : PageControl1.pages()) p->setBounds(0, 0, 926, 629);
  StringGrid1.setBounds(0, 0, 926, 629);
  TimingLabel.setVisible(false);
  // The parts fill the 480 wide panel with gaps of 5: the label ends at 250, the bar runs from 255
  // to 405, and Cancel from 410 to 480.
  LongReadStatus.setBounds(0, 0, 480, 22);
  LongReadLabel.setBounds(0, 3, 250, 16);
  LongReadProgress.setBounds(255, 3, 150, 16);
  LongReadCancel.setBounds(410, 0, 70, 22);
  LongReadStatus.setVisible(false);
  layoutDataPage(926, 629);
}

void TForm1::wireHandlers() {
  ExitAction.onExecute = [this] { ExitActionExecute(); };
  mwaction.onExecute = [this] { mwactionExecute(); };
  OptionsAction.onExecute = [this] { OptionsActionExecute(); };
  OpenAction.onExecute = [this] { OpenActionExecute(); };

  // The chart commands are the "Schedule" page's: its chart's pop-up menu, its buttons.
  SSAction.onExecute = [this] { schedule.SSActionExecute(); };
  AbortAction.onExecute = [this] { schedule.AbortActionExecute(); };
  ClearAction.onExecute = [this] { schedule.ClearActionExecute(); };
  UndoAction.onExecute = [this] { schedule.UndoActionExecute(); };
  RedoAction.onExecute = [this] { schedule.RedoActionExecute(); };
  OpenProjectAction.onExecute = [this] { OpenProjectActionExecute(); };
  SaveProjectAction.onExecute = [this] { SaveProjectActionExecute(); };
  SaveProjectasAction.onExecute = [this] { SaveProjectasActionExecute(); };
  SaveToBitmapAction.onExecute = [this] { SaveToBitmapActionExecute(); };
  PrintAction.onExecute = [this] { PrintActionExecute(); };
  CopyChartAction.onExecute = [this] { CopyChartActionExecute(); };
  TimeAction.onExecute = [this] { TimeActionExecute(); };
  ImportWorkbookAction.onExecute = [this] { ImportWorkbookActionExecute(); };
  LongReadCancel.onClick = [this] { fileCommands.cancelLongRead(); };
  LongReadTimer.onTimer = [this] { fileCommands.followLongRead(); };
  CsvDialog.onTime = [this] { CsvTimeClick(); };
  // The decimal separator is read from context_ at each call, not captured here.
  timePreview = [this](const DataTable& table, const TimeBase& base) {
    return firstTimes(table, base, context_.decimalSeparator);
  };
  HelpAction.onExecute = [this] { HelpActionExecute(); };
  AboutAction.onExecute = [this] { AboutActionExecute(); };
}

namespace {

// Searches depth first, testing an item before its submenu, so the first match wins if a name
// occurs twice. The pointer leads into the vector itself and is lost once that vector is rebuilt
// or grows.
MenuItem* findMenuItem(std::vector<MenuItem>& items, const std::string& name) {
  for (MenuItem& m : items) {
    if (m.name == name) return &m;
    if (MenuItem* inner = findMenuItem(m.items, name)) return inner;
  }
  return nullptr;
}

}  // namespace

const MenuItem* TForm1::menuItem(const std::string& name) const {
  // The cast lets one search serve both callers; nothing is changed through it, and the result is
  // const again.
  return findMenuItem(const_cast<std::vector<MenuItem>&>(MainMenu1), name);
}

// An unknown name throws before anything is changed. Setting the caption an item already has
// returns without notifying.
void TForm1::setMenuCaption(const std::string& name, const std::string& text) {
  MenuItem* m = findMenuItem(MainMenu1, name);
  if (!m) throw Error("The main menu has no item \"" + name + "\".");
  if (m->caption == text) return;
  m->caption = text;
  notify();
}

}  // namespace kaldren
