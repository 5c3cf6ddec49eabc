// The open file read again ("Reload data base"), the recent files of the "File" menu,
// files dropped on the window, and a project without a table applied to a data file.
#include <algorithm>
#include <exception>
#include <utility>

#include "app/form1.h"
#include "base/captions.h"
#include "base/error.h"
#include "data/csv_reader.h"
#include "data/excel_reader.h"
#include "data/file_names.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"
#include "settings/language_file.h"
#include "settings/settings_key.h"

namespace kaldren {

namespace {

// `text` with "%1" and "%2" replaced, in one pass (a file name may hold "%2"); a
// translation may place them anywhere.
std::string filled(const std::string& text, const std::string& first,
                   const std::string& second = {}) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A menu caption takes '&' as its key marker: a file name's own '&' is doubled.
std::string menuText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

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

}  // namespace

// ---- Readers -----------------------------------------------------------------------

FileKind TForm1::readerOfOpenFilter(int filterIndex) {
  switch (filterIndex) {
    case 1:
      return FileKind::Excel;
    case 2:
      return FileKind::Ksdb;
    case 3:
      return FileKind::Txt;
    case 4:
      return FileKind::Csv;
    default:
      return FileKind::None;
  }
}

// ---- Set-up and texts --------------------------------------------------------------

void TForm1::setUpFileCommands() {
  for (size_t slot = 0; slot < RecentFileActions.size(); ++slot) {
    auto a = std::make_unique<model::Action>(this, "RecentFile" + std::to_string(slot + 1),
                                             std::string(), std::string(), std::string(), true);
    a->setVisible(false);
    a->onExecute = [this, slot] { openRecentFile(slot); };
    runs_.addDataCommand(*a);
    RecentFileActions[slot] = std::move(a);
  }
  ReloadAction.onExecute = [this] { ReloadActionExecute(); };
  runs_.addDataCommand(ReloadAction);
  OpenDialogData.title = filesText(Caption::DataForProject);
}

void TForm1::loadRecentFiles() {
  model::SettingsStore* store = services_.settings;
  // A key that cannot be read lists nothing here, and the list is not written over it:
  // the options' load says what is wrong.
  if (store && store->keyExists()) {
    try {
      recent_.load(store->readKey());
    } catch (const Error&) {
      recent_ = RecentFiles();
      recentUnstored_ = true;
    }
  }
  showRecentFiles();
}

void TForm1::setFilesCaptions(const std::vector<std::string>& lines) {
  filesLines_ = lines;
  const std::string reload = filesText(Caption::ReloadDataBase);
  ReloadAction.setCaption(reload);
  ReloadAction.setHint(withoutKeyMarker(reload));
  OpenDialogData.title = withoutKeyMarker(filesText(Caption::DataForProject));
}

std::string TForm1::filesText(Caption caption) const { return addedCaption(filesLines_, caption); }

// ---- What is open ------------------------------------------------------------------

void TForm1::fileOpened(const std::string& path, FileKind reader) {
  if (reader == FileKind::None) {
    forgetOpenedFile();
    return;
  }
  const std::string full = services_.files->absolutePath(path);
  opened_ = OpenedFile{full, reader};
  ReloadAction.setEnabled(true);
  addRecentFile(full, reader);
}

void TForm1::forgetOpenedFile() {
  opened_.reset();
  ReloadAction.setEnabled(false);
}

DataTable TForm1::readDataFile(const std::string& path, FileKind reader) {
  DataTable t;
  switch (reader) {
    case FileKind::Excel:
      readWorkbook(services_.files->readFile(path), context_.decimalSeparator, t,
                   extractFileName(path));
      break;
    case FileKind::Project:
      (void)readProject(decodeText(services_.files->readFile(path), path),
                        context_.decimalSeparator, t, extractFileName(path));
      break;
    case FileKind::Ksdb:
      kaldren::readKsdb(decodeText(services_.files->readFile(path), path),
                        context_.decimalSeparator, t, path);
      break;
    case FileKind::Txt:
      kaldren::readTxt(decodeText(services_.files->readFile(path), path), t, path);
      break;
    case FileKind::Csv: {
      // Read again with the settings its text shows, as the command line opens it.
      const std::string text = decodeText(services_.files->readFile(path), path);
      kaldren::readCsv(text, detectCsvSettings(text), t, path);
      break;
    }
    case FileKind::None:
      break;
  }
  return t;
}

void TForm1::showTable(FileKind reader) {
  StringGrid1.setColCount(table_.colCount());
  StringGrid1.setRowCount(table_.rowCount() + (reader == FileKind::Excel ? 2 : 0));
  StringGrid1.refresh();
}

// ---- Reload ------------------------------------------------------------------------

void TForm1::ReloadActionExecute() {
  if (!opened_ || runs_.running()) return;
  const OpenedFile source = *opened_;
  const std::string name = extractFileName(source.path);
  DataTable fresh;
  try {
    fresh = readDataFile(source.path, source.reader);
  } catch (const Error& e) {
    throw Error(filled(filesText(Caption::ReloadFailed), name, e.what()));
  }

  // What the pages show, as a project of the work would record it, and the choices
  // the rebuilding passes through on its way.
  const std::vector<std::string> scheduleRecords = schedule.record();
  const std::vector<std::string> phaseRecords = phase.record();
  const std::vector<std::string> pseudoRecords = pseudoPhase.record();
  std::array<int, 9> picked{};
  const auto boxes = pickers();
  for (size_t k = 0; k < boxes.size(); ++k) picked[k] = boxes[k]->itemIndex();
  model::CheckBox* animate[] = {&schedule.CheckBox1, &phase.CheckBox2, &pseudoPhase.CheckBox3};
  std::array<bool, 3> animated{};
  for (size_t k = 0; k < animated.size(); ++k) animated[k] = animate[k]->checked();

  // The curve Redo would bring back was drawn from the table as it was.
  RedoAction.setEnabled(false);
  clearTableAndPickers();
  table_ = std::move(fresh);
  showTable(source.reader);
  ZapolnenieComboboxov();
  ClearC2C3();
  st_.ScheduleHistory.clear();
  // The five schedules are drawn only by a run of their own: rather than show what the
  // file no longer holds, they are emptied, their choices kept for the next Construct.
  for (int k = 0; k < kFiveCharts; ++k) fiveSchedules.drawnSeries(k).clear();
  fiveSchedules.g5abort();

  // Each page is rebuilt on its own: a curve the new table cannot give stops only its
  // page, and the user is told.
  std::vector<std::string> failures;
  auto rebuild = [&failures](ChartPage& page, const std::vector<std::string>& records) {
    try {
      page.replay(records);
    } catch (const Error& e) {
      failures.emplace_back(e.what());
    }
  };
  for (model::CheckBox* box : animate) box->setChecked(false);
  rebuild(schedule, scheduleRecords);
  rebuild(phase, phaseRecords);
  rebuild(pseudoPhase, pseudoRecords);

  for (size_t k = 0; k < boxes.size(); ++k)
    if (picked[k] >= 0 && static_cast<size_t>(picked[k]) < boxes[k]->items().size())
      boxes[k]->setItemIndex(picked[k]);
  for (size_t k = 0; k < animated.size(); ++k) animate[k]->setChecked(animated[k]);
  Form4->GroupBox3.setEnabled(true);
  // The project file no longer holds the table as it is now.
  if (!st_.ProjectFileName.empty()) SaveProjectAction.setEnabled(true);

  if (!failures.empty()) {
    std::string reasons;
    for (const std::string& f : failures) reasons += (reasons.empty() ? "" : "; ") + f;
    services_.messages->showError(filled(filesText(Caption::RebuildFailed), name, reasons));
  }
}

// ---- A project without a table ------------------------------------------------------

std::optional<TForm1::OpenedFile> TForm1::offerDataForProject(const std::string& projectPath,
                                                              LoadedProject& project) {
  if (holdsCells(project.table) || !recordsConstructions(project.header)) return std::nullopt;
  const std::string question =
      filled(filesText(Caption::ProjectWithoutTable), extractFileName(projectPath));
  if (!services_.messages->askYesNo(question)) return std::nullopt;
  // The data filters as "Open data base" shows them now, and its choice kept.
  OpenDialogData.filter = OpenDialog1.filter;
  OpenDialogData.filterIndex = OpenDialog1.filterIndex;
  if (!services_.dialogs->execute(OpenDialogData)) return std::nullopt;
  const FileKind reader = readerOfOpenFilter(OpenDialogData.filterIndex);
  if (reader == FileKind::None) return std::nullopt;
  OpenDialog1.filterIndex = OpenDialogData.filterIndex;
  const std::string path = OpenDialogData.fileName;
  // Read whole here, before the open work is touched.
  project.table = readDataFile(path, reader);
  return OpenedFile{path, reader};
}

void TForm1::finishProjectOnData(const OpenedFile& data) {
  // The work is the data file's with the project's curves: saving it asks for a name
  // rather than writing over the project it came from.
  st_.ProjectFileName.clear();
  setCaptionForFile(data.path);
  showTable(data.reader);
  fileOpened(data.path, data.reader);
}

// ---- Recent files ------------------------------------------------------------------

void TForm1::addRecentFile(const std::string& path, FileKind reader) {
  recent_.add({services_.files->absolutePath(path), reader});
  showRecentFiles();
  storeRecentFiles();
}

void TForm1::storeRecentFiles() {
  model::SettingsStore* store = services_.settings;
  // Without the key (or with one that could not be read) they last for this run.
  if (recentUnstored_ || !store || !store->keyExists()) return;
  SettingsKey key(*store);
  for (const auto& [name, value] : recent_.values()) key.writeString(name, value.text);
  try {
    key.close();
  } catch (const Error& e) {
    // The file is open; only the list could not be kept.
    services_.messages->showError(e.what());
  }
}

void TForm1::showRecentFiles() {
  const auto& files = recent_.entries();
  for (size_t slot = 0; slot < RecentFileActions.size(); ++slot) {
    model::Action& a = *RecentFileActions[slot];
    if (slot >= files.size()) {
      a.setVisible(false);
      a.setCaption("");
      a.setHint("");
      continue;
    }
    const std::string& path = files[slot].path;
    const std::string name = extractFileName(path);
    // Two files of one name in different folders show their folders as well.
    const bool twin = std::count_if(files.begin(), files.end(), [&](const RecentFile& f) {
                        return extractFileName(f.path) == name;
                      }) > 1;
    // Built piece by piece: GCC 12 warns falsely on "&" + std::to_string(...) here.
    std::string caption(1, '&');
    caption += std::to_string(slot + 1);
    caption += ' ';
    caption += menuText(twin ? path : name);
    a.setCaption(caption);
    a.setHint(path);
    a.setVisible(true);
  }
}

void TForm1::openRecentFile(size_t slot) {
  if (slot >= recent_.entries().size() || runs_.running()) return;
  const RecentFile file = recent_.entries()[slot];
  if (!services_.files->fileExists(file.path)) {
    recent_.remove(file.path);
    showRecentFiles();
    storeRecentFiles();
    services_.messages->showError(filled(filesText(Caption::RecentGone), file.path));
    return;
  }
  openNamedFile(file.path, file.reader);
}

// ---- Dropped files -----------------------------------------------------------------

bool TForm1::acceptsDrop(const std::vector<std::string>& paths) const {
  for (const std::string& p : paths) {
    const FileKind kind = fileKindOf(p);
    if (kind == FileKind::None) continue;
    return (kind == FileKind::Project ? OpenProjectAction : OpenAction).enabled();
  }
  return false;
}

void TForm1::openDroppedFiles(const std::vector<std::string>& paths) {
  if (paths.empty() || runs_.running()) return;
  const auto first = std::find_if(paths.begin(), paths.end(), [](const std::string& p) {
    return fileKindOf(p) != FileKind::None;
  });
  if (first == paths.end()) {
    services_.messages->showError(
        filled(filesText(Caption::NotOpenable), extractFileName(paths.front())));
    return;
  }
  const FileKind kind = fileKindOf(*first);
  if (!(kind == FileKind::Project ? OpenProjectAction : OpenAction).enabled()) return;
  const std::string path = *first;
  openNamedFile(path, kind);
  if (paths.size() > 1) {
    services_.messages->showInfo(filled(filesText(Caption::OneAtATime), extractFileName(path)));
  }
}

// ---- The open by name --------------------------------------------------------------

void TForm1::putAwayOpenWork() {
  forgetOpenedFile();
  ClearAction.execute();  // only while Clear is enabled
  clearTableAndPickers();
  RedoAction.setEnabled(false);
  ClearC2C3();
  st_.ScheduleHistory.clear();
  st_.ProjectFileName.clear();
  // If the new file fails part way, the title must not name a file that is not open.
  setCaption(kMainCaption);
}

}  // namespace kaldren
