// The main window's creation, first showing, layout on resize and exit.

#include <string>

#include "app/form1.h"
#include "data/file_kind.h"
#include "data/file_names.h"

namespace kaldren {

using namespace model;

namespace {

// Every chart under `c`, on every page.
void setChartsDark(Control& c, bool dark) {
  // The kind check is what makes the downcast valid. The walk goes on below a chart as well, so
  // charts at any depth under the starting control are reached.
  if (c.kind() == Kind::Chart) static_cast<Chart&>(c).setDark(dark);
  for (Control* child : c.children()) setChartsDark(*child, dark);
}

}  // namespace

// The options dialog is made first because the handlers set after it dereference Form4. A file
// named on the command line is opened last, once the dialogs and the recent list exist.
void TForm1::FormCreate() {
  Form4 = std::make_unique<TForm4>(dispatcher(), services_, optionTargets());
  // Each portrait's "Fat portait" and the dialog's line type of it follow each other.
  phase.onFatPortrait = [this](bool fat) {
    (fat ? Form4->RadioButton6 : Form4->RadioButton5).setChecked(true);
  };
  pseudoPhase.onFatPortrait = [this](bool fat) {
    (fat ? Form4->RadioButton8 : Form4->RadioButton7).setChecked(true);
  };
  Form4->onLandvibor = [this](const std::string& lan) { applyLanguage(lan); };
  AboutBox = std::make_unique<TAboutBox>(dispatcher(), services_.windows);

  fileCommands.loadRecentFiles();

  // No argument, an empty one or a path that does not exist leaves the window without an opened
  // file, and no message is shown here.
  if (context_.args.empty()) return;
  const std::string& path = context_.args.front();
  if (path.empty() || !services_.files->fileExists(path)) return;
  fileCommands.openNamedFile(path, fileKindOf(path));
}

// This runs while Form4 is still being built, so nothing here may touch Form4 directly. The
// pointers and lambdas refer to this window's own members.
OptionTargets TForm1::optionTargets() {
  OptionTargets t;
  t.Chart1 = &schedule.Chart1;
  t.Chart2 = &phase.Chart2;
  t.Chart3 = &pseudoPhase.Chart3;
  t.showPhaseLower = [this](bool on) { phase.showLowerChart(on); };
  t.showPseudoLower = [this](bool on) { pseudoPhase.showLowerChart(on); };
  t.setPhaseFat = [this](bool fat) { phase.setPortraitFat(fat); };
  t.setPseudoFat = [this](bool fat) { pseudoPhase.setPortraitFat(fat); };
  t.phaseFatPortrait = &phase.CheckBox4;
  t.setFiveChartsLeft = [this](int left) { fiveSchedules.setChartsLeft(left); };
  t.setFiveTimeVisible = [this](bool on) { fiveSchedules.setTimeLabelVisible(on); };
  t.setFiveLineWidth = [this](int width) { fiveSchedules.setLineWidth(width); };
  t.Language = &st_.Language;
  t.setToolBarVisible = [this](bool on) { setToolBarVisible(on); };
  t.FormResize = [this] { FormResize(); };
  t.setDarkCharts = [this](bool dark) { setChartsDark(*this, dark); };
  t.setValueAxes = [this](bool on) {
    schedule.setValueAxes(on);
    fiveSchedules.setValueAxes(on);
  };
  return t;
}

void TForm1::FormShow() {
  if (!Form5) createManagementWindow();
  Form4->razm();
  if (st_.Language == "Rus") Form4->landvibor("Rus");
  // Only the presence of an argument counts: a path that could not be opened still keeps the
  // management window from showing at start.
  const bool noParameter = context_.args.empty() || context_.args.front().empty();
  if (noParameter && Form4->CheckBox10.checked()) {
    // Set only while the start-up window is up, so that its exit button takes the terminate branch
    // of managementExit.
    startShowing_ = true;
    services_.windows->showModal(*Form5);
    startShowing_ = false;
  }
}

void TForm1::FormResize() {
  for (ChartPage* p : chartPages()) p->resize();
}

void TForm1::ExitActionExecute() {
  if (onClose) onClose();
}

bool TForm1::FormCloseQuery() { return fileCommands.mayDiscardWork(); }

void TForm1::FormClose() { Form4->save(); }

void TForm1::OptionsActionExecute() { services_.windows->showModal(*Form4); }

void TForm1::mwactionExecute() {
  if (!Form5) createManagementWindow();
  exitAfterManagement_ = false;
  services_.windows->showModal(*Form5);
  // The exit waits until showModal has returned, so the main window is not closed from inside the
  // management window's own handler.
  if (exitAfterManagement_) {
    exitAfterManagement_ = false;
    ExitActionExecute();
  }
}

void TForm1::createManagementWindow() {
  Form5 = std::make_unique<TForm5>(dispatcher(), services_.windows);
  TForm5& mw = *Form5;
  mw.selectPage = [this](int page) { PageControl1.setActivePageIndex(page); };
  mw.openDataBase = [this] { OpenAction.execute(); };
  mw.openHelp = [this](bool russian) { openHelp(russian); };
  // The signal below reports later changes only, so the present state is copied once here.
  mw.exit = [this] { managementExit(); };
  // Its "Open data base" is the window's command: off while a run holds the data.
  mw.Button1.setEnabled(OpenAction.enabled());
  // Each caller checks that Form5 is null first, which keeps this connection from being added
  // twice.
  OpenAction.changed.connect([this] {
    if (Form5) Form5->Button1.setEnabled(OpenAction.enabled());
  });
}

void TForm1::managementExit() {
  if (startShowing_) {
    services_.windows->terminate();
    return;
  }
  exitAfterManagement_ = true;
  services_.windows->closeModal(*Form5);
}

void TForm1::AboutActionExecute() { services_.windows->showModal(*AboutBox); }

void TForm1::setCaptionForFile(const std::string& path) {
  // For a path ending in "run1.csv" the title is the main caption, " - " and "run1.csv", without
  // the folder.
  setCaption(std::string(kMainCaption) + " - " + extractFileName(path));
}

}  // namespace kaldren
