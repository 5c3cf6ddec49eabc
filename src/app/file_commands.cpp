// "Open data base", the open of a named file (the command line, a drop), the open file
// read again ("Reload data base") and what is open.
#include "app/file_commands.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/file_command_texts.h"
#include "app/form1.h"
#include "app/long_read.h"
#include "base/captions.h"
#include "base/error.h"
#include "data/file_names.h"
#include "data/readers.h"
#include "data/text_lines.h"
#include "settings/language_file.h"

namespace kaldren {

using namespace file_texts;

namespace {

// A reader's name as its filter shows it, without the patterns: "CSV", "Excel files".
std::string filterName(FileKind kind) {
  const Reader* r = readerOf(kind);
  if (!r) return {};
  std::string_view label = r->filterLabel;
  label = label.substr(0, std::min(label.find('('), label.size()));
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  return std::string(label);
}

}  // namespace

FileCommands::FileCommands(TForm1& form)
    : form_(form),
      services_(form.services()),
      context_(form.context()),
      table_(form.table()),
      st_(form.state()),
      runs_(form.runs()) {}

void FileCommands::setUp() {
  for (size_t slot = 0; slot < form_.RecentFileActions.size(); ++slot) {
    auto a = std::make_unique<model::Action>(&form_, "RecentFile" + std::to_string(slot + 1),
                                             std::string(), std::string(), std::string(), true);
    a->setVisible(false);
    a->onExecute = [this, slot] { openRecentFile(slot); };
    runs_.addDataCommand(*a);
    form_.RecentFileActions[slot] = std::move(a);
  }
  form_.ReloadAction.onExecute = [this] { ReloadActionExecute(); };
  runs_.addDataCommand(form_.ReloadAction);
  form_.OpenDialogData.title = filesText(Caption::DataForProject);
}

void FileCommands::setCaptions(const std::vector<std::string>& lines) {
  filesLines_ = lines;
  const std::string reload = filesText(Caption::ReloadDataBase);
  form_.ReloadAction.setCaption(reload);
  form_.ReloadAction.setHint(withoutKeyMarker(reload));
  form_.OpenDialogData.title = withoutKeyMarker(filesText(Caption::DataForProject));
}

std::string FileCommands::filesText(Caption caption) const {
  return addedCaption(filesLines_, caption);
}

// ---- Open data base ---------------------------------------------------------------

void FileCommands::OpenActionExecute() {
  if (!services_.dialogs->execute(form_.OpenDialog1)) return;
  const std::string path = form_.OpenDialog1.fileName;
  // What cannot be a table file (gone, a folder, a named pipe that would block the read
  // forever) is refused by the read's own error.
  if (!services_.files->fileExists(path)) (void)services_.files->readFile(path);
  // Read whole into a table of its own before anything of the work is touched: a file
  // that is refused, or Cancel in the delimited text dialog, leaves the work as it is.
  const FileKind chosen = readerOfOpenFilter(form_.OpenDialog1.filterIndex);
  // One too long for the text table is read in the background, the work kept meanwhile.
  if (opensLong(path, chosen)) {
    openLong(path);
    return;
  }
  std::optional<PickedFile> picked = readPicked(path, chosen, true);
  if (!picked || !mayDiscardWork()) return;
  takeOpenedTable(std::move(picked->table), nullptr, '.', picked->file.reader);
  showOpenedName(*picked);
  fileOpened(path, picked->file.reader);
  workSaved();
  form_.setTableTiming(openTiming_);
}

void FileCommands::takeOpenedTable(DataTable table, std::unique_ptr<LongTable> values, char mark,
                                   FileKind reader) {
  forgetOpenedFile();
  if (st_.DataLoaded) {
    form_.ClearAction.execute();  // only while Clear is enabled
    form_.clearTableAndPickers();
    form_.RedoAction.setEnabled(false);
  }
  // Another file starts with the default timing; a reload keeps the table's.
  form_.setTableTiming(TableTiming{});
  table_ = std::move(table);
  form_.setLongTable(std::move(values), mark);
  showTable(reader);
  form_.ZapolnenieComboboxov();
  for (ChartPage* p : form_.chartPages()) p->constructButton().setEnabled(true);
  st_.DataLoaded = true;
  for (ChartPage* p : form_.chartPages()) p->dataOpened(true);  // they follow the table
  form_.Form4->GroupBox3.setEnabled(true);
  st_.ScheduleHistory.clear();
  st_.ProjectFileName.clear();
  form_.SaveProjectasAction.setEnabled(true);
  form_.ClearC2C3();
}

void FileCommands::OpenWithTiming(const TableTiming& timing) {
  presetTiming_ = timing;
  struct Reset {
    std::optional<TableTiming>& t;
    ~Reset() { t.reset(); }
  } reset{presetTiming_};
  OpenActionExecute();
}

std::optional<DataTable> FileCommands::readBy(const std::string& path, FileKind reader,
                                              bool askCsv) {
  openTiming_ = presetTiming_.value_or(TableTiming());
  if (reader != FileKind::Csv || !askCsv) return readDataFile(path, reader);
  // Named without its folder, as a workbook is: the message must fit the dialog.
  if (!form_.CsvDialog.run(decodeText(services_.files->readFile(path), path),
                           extractFileName(path)))
    return std::nullopt;
  openTiming_ = form_.CsvDialog.timing();
  return form_.CsvDialog.takeTable();
}

std::optional<FileCommands::PickedFile> FileCommands::readPicked(const std::string& path,
                                                                 FileKind chosen, bool askCsv) {
  std::exception_ptr refusal;
  try {
    std::optional<DataTable> t = readBy(path, chosen, askCsv);
    if (!t) return std::nullopt;
    return PickedFile{std::move(*t), {path, chosen}, chosen, false};
  } catch (const Error&) {
    refusal = std::current_exception();
  }
  // A wrong pick of filter: a .csv chosen under "Excel files" is read as delimited
  // text. When that reader refuses it too, the message is the chosen reader's.
  const Reader* named = readerOfPath(path);
  if (!named || named->kind == chosen || named->openFilter == 0) std::rethrow_exception(refusal);
  std::optional<DataTable> t;
  try {
    t = readBy(path, named->kind, askCsv);
  } catch (const Error&) {
    std::rethrow_exception(refusal);
  }
  if (!t) return std::nullopt;
  return PickedFile{std::move(*t), {path, named->kind}, chosen, false};
}

void FileCommands::showOpenedName(const PickedFile& picked) {
  if (picked.file.reader == picked.chosen) {
    form_.setCaptionForFile(picked.file.path);
    return;
  }
  form_.setCaption(std::string(kMainCaption) + " - " +
                   filled(filesText(Caption::ReadAs), extractFileName(picked.file.path),
                          filterName(picked.file.reader)));
}

// ---- What is open ------------------------------------------------------------------

void FileCommands::fileOpened(const std::string& path, FileKind reader) {
  if (reader == FileKind::None) {
    forgetOpenedFile();
    return;
  }
  const std::string full = services_.files->absolutePath(path);
  opened_ = OpenedFile{full, reader};
  form_.ReloadAction.setEnabled(true);
  addRecentFile(full, reader);
}

void FileCommands::forgetOpenedFile() {
  opened_.reset();
  longSettings_.reset();
  form_.ReloadAction.setEnabled(false);
}

DataTable FileCommands::readDataFile(const std::string& path, FileKind reader) {
  DataTable t;
  if (const Reader* r = readerOf(reader))
    r->read(services_.files->readFile(path), path, context_.decimalSeparator, t);
  return t;
}

void FileCommands::showTable(FileKind reader) {
  const Reader* r = readerOf(reader);
  form_.StringGrid1.setColCount(table_.colCount());
  if (const LongTable* values = form_.longTable())
    form_.StringGrid1.setRowCount(
        static_cast<int>(std::min<size_t>(values->rows() + 1, std::numeric_limits<int>::max())));
  else
    form_.StringGrid1.setRowCount(table_.rowCount() + (r ? r->shownExtraRows : 0));
  form_.StringGrid1.refresh();
}

// ---- Reload ------------------------------------------------------------------------

void FileCommands::ReloadActionExecute() {
  if (!opened_ || runs_.running() || runs_.held()) return;
  const OpenedFile source = *opened_;
  if (longSettings_) {
    startLongRead(source.path, *longSettings_, form_.tableTiming(), LongThen::Reload);
    return;
  }
  DataTable fresh;
  try {
    fresh = readDataFile(source.path, source.reader);
  } catch (const Error& e) {
    throw Error(filled(filesText(Caption::ReloadFailed), extractFileName(source.path), e.what()));
  }
  rebuildOn(std::move(fresh), nullptr, '.', source);
}

void FileCommands::rebuildOn(DataTable fresh, std::unique_ptr<LongTable> values, char mark,
                             const OpenedFile& source) {
  const std::string name = extractFileName(source.path);
  if (!mayDiscardWork()) return;

  // What the pages show, as a project of the work would record it, and the choices
  // the rebuilding passes through on its way.
  const std::vector<ChartPage*>& pages = form_.chartPages();
  std::vector<std::vector<std::string>> records;
  for (ChartPage* p : pages) records.push_back(p->record());
  const auto boxes = form_.pickers();
  std::vector<int> picked;
  for (model::ComboBox* box : boxes) picked.push_back(box->itemIndex());

  // The curve Redo would bring back was drawn from the table as it was.
  form_.RedoAction.setEnabled(false);
  form_.clearTableAndPickers();
  table_ = std::move(fresh);
  form_.setLongTable(std::move(values), mark);
  showTable(source.reader);
  form_.ZapolnenieComboboxov();
  form_.ClearC2C3();
  st_.ScheduleHistory.clear();

  // Each page is rebuilt on its own: a curve the new table cannot give stops only its
  // page, and the user is told.
  std::vector<std::string> failures;
  for (size_t k = 0; k < pages.size(); ++k) {
    try {
      pages[k]->rebuild(records[k]);
    } catch (const Error& e) {
      failures.emplace_back(e.what());
    }
  }

  for (size_t k = 0; k < boxes.size(); ++k)
    if (picked[k] >= 0 && static_cast<size_t>(picked[k]) < boxes[k]->items().size())
      boxes[k]->setItemIndex(picked[k]);
  form_.Form4->GroupBox3.setEnabled(true);
  // The project file no longer holds the table as it is now.
  if (!st_.ProjectFileName.empty()) form_.SaveProjectAction.setEnabled(true);

  if (!failures.empty()) {
    std::string reasons;
    for (const std::string& f : failures) reasons += (reasons.empty() ? "" : "; ") + f;
    services_.messages->showError(filled(filesText(Caption::RebuildFailed), name, reasons));
  }
}

// ---- The open by name --------------------------------------------------------------

void FileCommands::openNamedFile(const std::string& path, FileKind reader) {
  if (reader != FileKind::Project && opensLong(path, reader)) {
    openLong(path);
    return;
  }
  // Over open work the file is read whole first, so one that cannot be read leaves the
  // work as it is. At start-up nothing is open: the open is marked before the read.
  const bool overWork = st_.DataLoaded;
  if (!overWork) {
    st_.DataLoaded = true;
    st_.ScheduleHistory.clear();
  }
  LoadedProject loaded;
  std::optional<PickedFile> data;  // the table a project without one took instead
  if (reader == FileKind::Project) {
    loaded = loadProject(path);
    if (openLongProject(path, loaded)) {
      if (!overWork) st_.DataLoaded = false;  // marked once its data file has been read
      return;
    }
    data = offerDataForProject(path, loaded);
    if (data && data->reading) {
      if (!overWork) st_.DataLoaded = false;
      return;
    }
  } else {
    loaded.table = readDataFile(path, reader);
  }
  if (!mayDiscardWork()) return;
  if (overWork) {
    putAwayOpenWork();
    st_.DataLoaded = true;
    st_.ScheduleHistory.clear();
  }

  if (reader == FileKind::Project) {
    if (const std::string m = companionMessage(path, loaded); !m.empty())
      services_.messages->showError(m);
    try {
      OpenProjPostr(std::move(loaded));
    } catch (...) {
      // A half-built project is no project to save over: as after a failed open. The
      // file still holds it whole, so nothing is lost.
      form_.SaveProjectAction.setEnabled(false);
      workSaved();
      throw;
    }
    st_.ProjectFileName = path;
  } else if (reader != FileKind::None) {
    form_.setTableTiming(TableTiming{});
    table_ = std::move(loaded.table);
    showTable(reader);
    form_.ZapolnenieComboboxov();
  }

  for (ChartPage* p : form_.chartPages()) p->dataOpened(reader != FileKind::None);
  form_.setCaptionForFile(path);
  form_.SaveProjectasAction.setEnabled(true);
  form_.SaveProjectAction.setEnabled(false);
  if (data)
    finishProjectOnData(*data);
  else
    fileOpened(path, reader);
  workSaved();
}

void FileCommands::putAwayOpenWork() {
  forgetOpenedFile();
  form_.ClearAction.execute();  // only while Clear is enabled
  form_.clearTableAndPickers();
  form_.RedoAction.setEnabled(false);
  form_.ClearC2C3();
  st_.ScheduleHistory.clear();
  st_.ProjectFileName.clear();
  // If the new file fails part way, the title must not name a file that is not open.
  form_.setCaption(kMainCaption);
}

// ---- Dropped files -----------------------------------------------------------------

bool FileCommands::acceptsDrop(const std::vector<std::string>& paths) const {
  for (const std::string& p : paths) {
    const FileKind kind = fileKindOf(p);
    if (kind == FileKind::None) continue;
    return (kind == FileKind::Project ? form_.OpenProjectAction : form_.OpenAction).enabled();
  }
  return false;
}

void FileCommands::openDroppedFiles(const std::vector<std::string>& paths) {
  if (paths.empty() || runs_.running() || runs_.held()) return;
  const auto first = std::find_if(paths.begin(), paths.end(), [](const std::string& p) {
    return fileKindOf(p) != FileKind::None;
  });
  if (first == paths.end()) {
    services_.messages->showError(
        filled(filesText(Caption::NotOpenable), extractFileName(paths.front())));
    return;
  }
  const FileKind kind = fileKindOf(*first);
  if (!(kind == FileKind::Project ? form_.OpenProjectAction : form_.OpenAction).enabled()) return;
  const std::string path = *first;
  openNamedFile(path, kind);
  if (paths.size() > 1) {
    services_.messages->showInfo(filled(filesText(Caption::OneAtATime), extractFileName(path)));
  }
}

}  // namespace kaldren
