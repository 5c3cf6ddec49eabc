// Project files: "Save project", "Save project as", "Open project" and the replay that
// rebuilds a project's charts (also at start-up). Pictures and printing of the charts.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "app/form1.h"
#include "base/captions.h"
#include "base/error.h"
#include "data/file_names.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

// Index of a page's first line in the project header.
constexpr int kScheduleLines = 2;
constexpr int kPhaseLines = 26;
constexpr int kPseudoLines = 29;

// Puts the project's name, the caption and Save project back as they were unless the
// command got through: a failed save or open must not leave Ctrl+S aimed at a file
// that does not hold what the window shows.
struct ProjectStateGuard {
  TForm1& form;
  std::string fileName = form.state().ProjectFileName;
  std::string caption = form.caption();
  bool save = form.SaveProjectAction.enabled();
  bool done = false;
  ~ProjectStateGuard() {
    if (done) return;
    form.state().ProjectFileName = fileName;
    form.setCaption(caption);
    form.SaveProjectAction.setEnabled(save);
  }
};

}  // namespace

std::vector<std::string> TForm1::projectHeader() const {
  ProjectRecords r;
  r.schedule = schedule.record();
  // The portrait records follow their charts (an emptied portrait clears its flag).
  if (st_.PhaseBuilt) {
    r.phase = {std::to_string(st_.PhaseColumn), std::to_string(st_.PhaseSmoothing),
               std::to_string(st_.PhaseDegree)};
  }
  if (st_.PseudoBuilt) {
    r.pseudo = {std::to_string(st_.PseudoColumnX), std::to_string(st_.PseudoColumnY),
                std::to_string(st_.PseudoSmoothing), std::to_string(st_.PseudoDegree)};
  }
  return projectHeaderLines(table_, r);
}

std::string TForm1::composeProjectFile() const { return composeProject(table_, projectHeader()); }

void TForm1::writeProject(const std::string& path) {
  services_.files->writeFile(path, composeProjectFile());
  // The format is kept as it is; what it cannot carry is said once, never silently.
  if (auto problem = projectRoundTripProblem(table_, context_.decimalSeparator)) {
    services_.messages->showInfo("The project was saved to \"" + extractFileName(path) +
                                 "\", but it will not open as the same table: " + *problem + ".");
  }
}

void TForm1::SaveProjectActionExecute() {
  ProjectStateGuard guard{*this};
  SaveProjectAction.setEnabled(false);
  if (st_.ProjectFileName.empty()) {
    // Exactly as "Save project as": a cancel or a failure there changes nothing.
    SaveProjectasActionExecute();
    if (st_.ProjectFileName.empty()) return;  // cancelled: the guard puts Save back
    guard.done = true;
    return;
  }
  writeProject(st_.ProjectFileName);
  guard.done = true;
}

void TForm1::SaveProjectasActionExecute() {
  if (!services_.dialogs->execute(SaveDialog2)) return;
  ProjectStateGuard guard{*this};
  st_.ProjectFileName = SaveDialog2.fileName;
  writeProject(st_.ProjectFileName);
  guard.done = true;
  addRecentFile(st_.ProjectFileName, FileKind::Project);
}

TForm1::LoadedProject TForm1::loadProject(const std::string& path) {
  LoadedProject p;
  p.header = readProject(decodeText(services_.files->readFile(path), extractFileName(path)),
                         context_.decimalSeparator, p.table, extractFileName(path));
  return p;
}

void TForm1::OpenProjectActionExecute() {
  if (!services_.dialogs->execute(OpenDialog2)) return;
  const std::string path = OpenDialog2.fileName;
  // The whole file is read and checked first: a broken project leaves the open work.
  LoadedProject project = loadProject(path);
  const std::optional<OpenedFile> data = offerDataForProject(path, project);

  forgetOpenedFile();
  RedoAction.setEnabled(false);
  if (st_.DataLoaded) clearTableAndPickers();
  st_.ScheduleHistory.clear();
  st_.DataLoaded = true;
  ClearC2C3();
  ClearAction.execute();  // only while Clear is enabled
  try {
    OpenProjPostr(std::move(project));
  } catch (...) {
    // The old work is gone and the new one is half built: no file to save it over.
    st_.ProjectFileName.clear();
    SaveProjectAction.setEnabled(false);
    setCaption(kMainCaption);
    throw;
  }
  st_.ProjectFileName = path;
  setCaptionForFile(path);
  phase.Button5.setEnabled(true);
  pseudoPhase.Button6.setEnabled(true);
  fiveSchedules.Button9.setEnabled(true);
  SaveProjectasAction.setEnabled(true);
  SaveProjectAction.setEnabled(false);
  schedule.consGraph.setEnabled(schedule.constructAllowed());
  if (data)
    finishProjectOnData(*data);
  else
    fileOpened(path, FileKind::Project);
}

void TForm1::OpenProjPostr(LoadedProject project) {
  table_ = std::move(project.table);
  StringGrid1.setColCount(table_.colCount());
  StringGrid1.setRowCount(table_.rowCount());
  StringGrid1.refresh();
  ZapolnenieComboboxov();
  // Every replayed chart is drawn at once; each page clears its own "Animate" box.
  schedule.CheckBox1.setChecked(false);
  const ProjectHeader& h = project.header;
  schedule.replay(h.lines(kScheduleLines, 4 * kScheduleRecordSlots));
  phase.replay(h.lines(kPhaseLines, 3));
  pseudoPhase.replay(h.lines(kPseudoLines, 4));
}

namespace {

// The charts pictures and printing take, by the index of the page shown.
struct ChartOutputRule {
  const char* suffix;  // appended to the chosen name, before the picture's extension
  int marginPercent;   // of a print; the five stacked charts are not printed
  bool prints;
};

const ChartOutputRule* outputRule(int page) {
  static const std::array<ChartOutputRule, 4> rules{{
      {"", 5, true},
      {"-Phase portait", 0, true},
      {"-Pseudo-phase portait", 0, true},
      {"-5 Schedules", 0, false},
  }};
  if (page < 1 || page > 4) return nullptr;
  return &rules[static_cast<size_t>(page - 1)];
}

// The kinds of the save dialog's filter, in its order (filter index 1 first).
struct PictureKind {
  model::PictureFormat format;
  const char* extension;
  std::optional<Caption> name;  // none: the bitmap's entry, the window's own in any language
};
const std::array<PictureKind, 4> kPictureKinds{{
    {model::PictureFormat::Bmp, ".bmp", std::nullopt},
    {model::PictureFormat::Png, ".png", Caption::PngPicture},
    {model::PictureFormat::Svg, ".svg", Caption::SvgPicture},
    {model::PictureFormat::Pdf, ".pdf", Caption::PdfDocument},
}};

// The kind of a filter index; an index out of range (a dialog that reports none) is
// the first, the bitmap.
const PictureKind& pictureKind(int filterIndex) {
  if (filterIndex < 1 || filterIndex > static_cast<int>(kPictureKinds.size()))
    return kPictureKinds[0];
  return kPictureKinds[static_cast<size_t>(filterIndex - 1)];
}

}  // namespace

std::string TForm1::pictureFilter(const std::vector<std::string>& lines) {
  std::string filter;
  for (const PictureKind& k : kPictureKinds) {
    const std::string pattern = std::string("*") + k.extension;
    const std::string name = k.name ? addedCaption(lines, *k.name) : "bitmap file";
    if (!filter.empty()) filter += '|';
    filter += name + "(" + pattern + ")|" + pattern;
  }
  return filter;
}

std::string TForm1::onlyChartPages(const std::string& what) const {
  return "Only the charts of the pages \"" + schedule.TabSheet2.caption() + "\", \"" +
         phase.TabSheet3.caption() + "\" and \"" + pseudoPhase.TabSheet4.caption() + "\" are " +
         what;
}

void TForm1::SaveToBitmapActionExecute() {
  if (!services_.dialogs->execute(SaveDialog1)) return;
  const int page = PageControl1.activePageIndex();
  const ChartOutputRule* rule = outputRule(page);
  if (!rule) {
    services_.messages->showInfo(
        "Only the charts of the pages \"" + schedule.TabSheet2.caption() + "\", \"" +
        phase.TabSheet3.caption() + "\", \"" + pseudoPhase.TabSheet4.caption() + "\" and \"" +
        fiveSchedules.TabSheet5.caption() + "\" are saved as pictures: nothing was written.");
    return;
  }
  if (!services_.charts) throw Error("Pictures cannot be made here: there is no chart drawing.");
  ChartPage* shown = chartPages()[static_cast<size_t>(page - 1)];
  const PictureKind& kind = pictureKind(SaveDialog1.filterIndex);
  const std::string bytes = services_.charts->picture(shown->pictureCharts(), kind.format);
  // Written whole or not at all: a file already there stays as it was when this fails.
  services_.files->writeFile(SaveDialog1.fileName + rule->suffix + kind.extension, bytes);
}

void TForm1::CopyChartActionExecute() {
  ChartPage* shown = shownChartPage();
  if (!shown) return;
  if (!services_.charts || !services_.clipboard)
    throw Error("The chart cannot be copied here: there is no clipboard.");
  services_.clipboard->setPicture(
      services_.charts->picture(shown->pictureCharts(), model::PictureFormat::Png));
}

void TForm1::PrintActionExecute() {
  const int page = PageControl1.activePageIndex();
  const ChartOutputRule* rule = outputRule(page);
  if (!rule || !rule->prints) {
    services_.messages->showInfo(onlyChartPages("printed: nothing was printed."));
    return;
  }
  if (!services_.charts) throw Error("Printing is not possible here: there is no printer.");
  model::Chart& chart = chartPages()[static_cast<size_t>(page - 1)]->mainChart();
  services_.charts->print(chart, rule->marginPercent, chart.name());
}

}  // namespace kaldren
