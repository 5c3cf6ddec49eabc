// Project files: "Save project", "Save project as", "Open project", the replay that
// rebuilds a project's charts (also at start-up), a project without a table applied to
// another data file, and the companion file that keeps a project's timing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/file_command_texts.h"
#include "app/file_commands.h"
#include "app/form1.h"
#include "base/error.h"
#include "data/file_kind.h"
#include "data/file_names.h"
#include "data/readers.h"
#include "data/text_lines.h"

namespace kaldren {

using namespace file_texts;

namespace {

bool holdsCells(const DataTable& t) {
  for (int c = 0; c < t.storedColumns(); ++c)
    for (int r = 0; r < t.storedRows(c); ++r)
      if (!t.cell(c, r).empty()) return true;
  return false;
}

// Whether a project's header records anything a replay would build.
bool recordsConstructions(const ProjectHeader& h) {
  return h.value[2] >= 0 || h.value[26] >= 0 || (h.value[29] >= 0 && h.value[30] >= 0);
}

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

ProjectRecords FileCommands::records() const {
  ProjectRecords r;
  r.schedule = form_.schedule.record();
  // The portrait records follow their charts (an emptied portrait clears its flag).
  if (st_.PhaseBuilt) {
    r.phase = {std::to_string(st_.PhaseColumn), std::to_string(st_.PhaseSmoothing),
               std::to_string(st_.PhaseDegree)};
  }
  if (st_.PseudoBuilt) {
    r.pseudo = {std::to_string(st_.PseudoColumnX), std::to_string(st_.PseudoColumnY),
                std::to_string(st_.PseudoSmoothing), std::to_string(st_.PseudoDegree)};
  }
  return r;
}

const DataTable& FileCommands::projectTable() const {
  // A long table is not the project's: its file is named beside it (writeCompanion).
  static const DataTable kNoCells;
  return form_.longTable() ? kNoCells : table_;
}

std::vector<std::string> FileCommands::projectHeader() const {
  return projectHeaderLines(projectTable(), records());
}

// ---- Work not saved -----------------------------------------------------------------

void FileCommands::workSaved() { savedRecords_ = records(); }

bool FileCommands::workUnsaved() const {
  // The table is its file's or the project's: only what was built, undone or cleared
  // since can be lost.
  const ProjectRecords now = records();
  return now.schedule != savedRecords_.schedule || now.phase != savedRecords_.phase ||
         now.pseudo != savedRecords_.pseudo;
}

bool FileCommands::mayDiscardWork() {
  if (!workUnsaved()) return true;
  switch (services_.messages->askYesNoCancel(filesText(Caption::SaveProjectFirst))) {
    case model::MessageService::Answer::No:
      return true;
    case model::MessageService::Answer::Cancel:
      return false;
    case model::MessageService::Answer::Yes:
      break;
  }
  // A save that fails throws, and the command ends with its message; Cancel in "Save
  // project as" leaves the work unsaved, and the command ends too.
  SaveProjectActionExecute();
  return !workUnsaved();
}

std::string FileCommands::composeProjectFile() const {
  return composeProject(projectTable(), projectHeader());
}

void FileCommands::writeProject(const std::string& path) {
  // Written as it is composed, and checked on the way: what would read back otherwise
  // is found without a second pass, and the whole file is never held.
  ProjectComposer composer(projectTable(), projectHeader(), context_.decimalSeparator);
  services_.files->writeFileFrom(path, [&composer] { return composer.next(); });
  workSaved();
  writeCompanion(path);
  // The format is kept as it is; what it cannot carry is said once, never silently.
  if (const std::optional<std::string>& problem = composer.problem()) {
    services_.messages->showInfo("The project was saved to \"" + extractFileName(path) +
                                 "\", but it will not open as the same table: " + *problem + ".");
  }
}

void FileCommands::writeCompanion(const std::string& projectPath) {
  // "Value axes" is kept when it is on: off is what a project without a companion opens
  // with, as the options' default.
  std::optional<bool> valueAxes;
  if (form_.Form4 && form_.Form4->CheckBox12.checked()) valueAxes = true;
  // A long table's file is named, with what tells whether it changed since.
  std::optional<LongSource> data;
  std::optional<CsvSettings> csv;
  if (const LongTable* values = form_.longTable()) {
    data = values->source();
    csv = longSettings_;
  }
  const ProjectCompanion companion{form_.tableTiming(), valueAxes, data, csv};
  const std::string path = companionPath(projectPath);
  try {
    if (companion.needed())
      services_.files->writeFile(path, composeCompanion(companion));
    else if (services_.files->fileExists(path))
      services_.files->removeFile(path);
  } catch (const Error& e) {
    // An earlier save's companion would reopen the project with a timing it no longer
    // has: without one it opens with the default, which the message tells.
    try {
      if (companion.needed() && services_.files->fileExists(path))
        services_.files->removeFile(path);
    } catch (const Error&) {
    }
    services_.messages->showError(
        filled(filesText(Caption::CompanionNotSaved), extractFileName(path), e.what()));
  }
}

void FileCommands::SaveProjectActionExecute() {
  ProjectStateGuard guard{form_};
  form_.SaveProjectAction.setEnabled(false);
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

void FileCommands::SaveProjectasActionExecute() {
  if (!services_.dialogs->execute(form_.SaveDialog2)) return;
  ProjectStateGuard guard{form_};
  st_.ProjectFileName = form_.SaveDialog2.fileName;
  writeProject(st_.ProjectFileName);
  guard.done = true;
  addRecentFile(st_.ProjectFileName, FileKind::Project);
}

FileCommands::LoadedProject FileCommands::loadProject(const std::string& path) {
  LoadedProject p;
  p.header = readProject(decodeText(services_.files->readFile(path), extractFileName(path)),
                         context_.decimalSeparator, p.table, extractFileName(path));
  const std::string companion = companionPath(path);
  if (services_.files->fileExists(companion)) {
    try {
      p.companion = parseCompanion(services_.files->readFile(companion));
    } catch (const Error& e) {
      p.companionProblem = e.what();
    }
  }
  return p;
}

std::string FileCommands::companionMessage(const std::string& projectPath,
                                           LoadedProject& project) const {
  if (project.companionProblem.empty()) {
    project.companionProblem =
        timeColumnsProblem(project.companion.timing.base, project.table.colCount());
  }
  if (project.companionProblem.empty()) return {};
  project.companion = ProjectCompanion{};
  return filled(filesText(Caption::CompanionUnreadable),
                extractFileName(companionPath(projectPath)), project.companionProblem);
}

void FileCommands::OpenProjectActionExecute() {
  if (!services_.dialogs->execute(form_.OpenDialog2)) return;
  const std::string path = form_.OpenDialog2.fileName;
  // The whole file is read and checked first: a broken project leaves the open work.
  LoadedProject project = loadProject(path);
  if (openLongProject(path, project)) return;
  const std::optional<PickedFile> data = offerDataForProject(path, project);
  if (data && data->reading) return;
  if (!mayDiscardWork()) return;
  takeProject(path, std::move(project), data, nullptr, '.');
}

void FileCommands::takeProject(const std::string& path, LoadedProject project,
                               const std::optional<PickedFile>& data,
                               std::unique_ptr<LongTable> values, char mark) {
  forgetOpenedFile();
  form_.RedoAction.setEnabled(false);
  if (st_.DataLoaded) form_.clearTableAndPickers();
  st_.ScheduleHistory.clear();
  st_.DataLoaded = true;
  form_.ClearC2C3();
  form_.ClearAction.execute();  // only while Clear is enabled
  if (const std::string m = companionMessage(path, project); !m.empty())
    services_.messages->showError(m);
  // Before the replay, which reads the long table's columns.
  form_.setLongTable(std::move(values), mark);
  try {
    OpenProjPostr(std::move(project));
  } catch (...) {
    // The old work is gone and the new one is half built: no file to save it over.
    st_.ProjectFileName.clear();
    form_.SaveProjectAction.setEnabled(false);
    form_.setCaption(kMainCaption);
    workSaved();  // the file still holds the project whole
    throw;
  }
  st_.ProjectFileName = path;
  form_.setCaptionForFile(path);
  for (ChartPage* p : form_.chartPages()) p->dataOpened(true);
  form_.SaveProjectasAction.setEnabled(true);
  form_.SaveProjectAction.setEnabled(false);
  if (data)
    finishProjectOnData(*data);
  else
    fileOpened(path, FileKind::Project);
  workSaved();
}

void FileCommands::OpenProjPostr(LoadedProject project) {
  table_ = std::move(project.table);
  // Before the replay, whose constructions read the table by its timing: the timing kept
  // beside the project, or the default.
  form_.setTableTiming(project.companion.timing);
  if (project.companion.valueAxes && form_.Form4)
    form_.Form4->CheckBox12.setChecked(*project.companion.valueAxes);
  showTable(FileKind::Project);
  form_.ZapolnenieComboboxov();
  // Every replayed chart is drawn at once; each page clears its own "Animate" box.
  form_.schedule.CheckBox1.setChecked(false);
  const ProjectHeader& h = project.header;
  form_.schedule.replay(h.lines(kScheduleLines, 4 * kScheduleRecordSlots));
  form_.phase.replay(h.lines(kPhaseLines, 3));
  form_.pseudoPhase.replay(h.lines(kPseudoLines, 4));
}

// ---- A project without a table ------------------------------------------------------

std::optional<FileCommands::PickedFile> FileCommands::offerDataForProject(
    const std::string& projectPath, LoadedProject& project) {
  if (holdsCells(project.table) || !recordsConstructions(project.header)) return std::nullopt;
  const std::string question =
      filled(filesText(Caption::ProjectWithoutTable), extractFileName(projectPath));
  if (!services_.messages->askYesNo(question)) return std::nullopt;
  // The data filters as "Open data base" shows them now, and its choice kept.
  form_.OpenDialogData.filter = form_.OpenDialog1.filter;
  form_.OpenDialogData.filterIndex = form_.OpenDialog1.filterIndex;
  if (!services_.dialogs->execute(form_.OpenDialogData)) return std::nullopt;
  const FileKind reader = readerOfOpenFilter(form_.OpenDialogData.filterIndex);
  if (reader == FileKind::None) return std::nullopt;
  form_.OpenDialog1.filterIndex = form_.OpenDialogData.filterIndex;
  if (opensLong(form_.OpenDialogData.fileName, reader)) {
    if (!readProjectData(projectPath, project, form_.OpenDialogData.fileName, true))
      return std::nullopt;
    PickedFile started;
    started.reading = true;
    return started;
  }
  // Read whole here, before the open work is touched.
  std::optional<PickedFile> picked = readPicked(form_.OpenDialogData.fileName, reader, false);
  if (!picked) return std::nullopt;
  project.table = std::move(picked->table);
  return picked;
}

void FileCommands::openProjectForPicture(const std::string& projectPath,
                                         const std::string& dataPath) {
  LoadedProject project = loadProject(projectPath);
  if (!dataPath.empty()) {
    const FileKind reader = fileKindOf(dataPath);
    if (reader == FileKind::None || reader == FileKind::Project) {
      throw Error("\"" + extractFileName(dataPath) + "\" is not a data file: its name ends in " +
                  "none of " +
                  extensionList([](const Reader& r) { return r.kind != FileKind::Project; }) + ".");
    }
    project.table = readDataFile(dataPath, reader);
  }
  st_.DataLoaded = true;
  // No window to tell it in: the picture is drawn with the default timing, and said so.
  if (const std::string m = companionMessage(projectPath, project); !m.empty())
    services_.messages->showInfo(m);
  OpenProjPostr(std::move(project));
}

void FileCommands::finishProjectOnData(const PickedFile& data) {
  // The work is the data file's with the project's curves: saving it asks for a name
  // rather than writing over the project it came from.
  st_.ProjectFileName.clear();
  showOpenedName(data);
  showTable(data.file.reader);
  fileOpened(data.file.path, data.file.reader);
}

}  // namespace kaldren
