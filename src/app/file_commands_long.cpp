// Delimited text too long for the text table: its settings asked over its first lines,
// then the file read into a long table on a thread of its own while the window goes on,
// its progress and Cancel in the status area. The loaded table and the pages stay as
// they are until the reading has ended; a cancelled or refused reading changes nothing.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/file_command_texts.h"
#include "app/file_commands.h"
#include "app/form1.h"
#include "app/long_read.h"
#include "base/captions.h"
#include "base/error.h"
#include "data/csv_reader.h"
#include "data/file_names.h"
#include "data/readers.h"
#include "data/text_lines.h"

namespace kaldren {

using namespace file_texts;

namespace {

// What the delimited text dialog previews of a long file: its first lines, whole.
constexpr size_t kHeadBytes = 256 * 1024;
// The rows the time dialog previews of a long table.
constexpr size_t kHeadRows = 20;
// The progress bar's steps, and how often the status area follows the reading.
constexpr int kProgressSteps = 1000;
constexpr int kFollowMs = 100;

}  // namespace

FileCommands::~FileCommands() = default;

bool FileCommands::opensLong(const std::string& path, FileKind chosen) {
  const Reader* named = readerOfPath(path);
  if (chosen != FileKind::Csv && !(named && named->kind == FileKind::Csv)) return false;
  try {
    return isLong(path);
  } catch (const Error&) {
    return false;  // its reading tells why
  }
}

std::string FileCommands::longHead(const std::string& path) const {
  std::string head = services_.files->readFileHead(path, kHeadBytes);
  // A line cut by the end of the head would show as a record of its own.
  if (head.size() == kHeadBytes) head.resize(head.find_last_of('\n') + 1);
  return decodeText(std::move(head), path);
}

DataTable FileCommands::longTableHead() const {
  DataTable head;
  head.setColCount(table_.colCount());
  head.setRowCount(1);
  for (int c = 0; c < table_.colCount(); ++c) head.setCell(c, 0, table_.cell(c, 0));
  const LongTable* values = form_.longTable();
  if (!values) return head;
  const CsvSettings settings = longSettings_.value_or(CsvSettings{});
  CsvPreview p;
  try {
    p = previewCsv(longHead(values->source().path), settings, kHeadRows + 1);
  } catch (const Error&) {
    return head;  // the reading tells why
  }
  const size_t first = settings.headerRow ? 1 : 0;
  if (p.records.size() <= first) return head;
  head.setRowCount(static_cast<int>(p.records.size() - first + 1));
  for (size_t r = first; r < p.records.size(); ++r)
    for (size_t c = 0; c < p.records[r].size() && c < static_cast<size_t>(head.colCount()); ++c)
      head.setCell(static_cast<int>(c), static_cast<int>(r - first + 1), p.records[r][c]);
  return head;
}

void FileCommands::retimeLongTable(const TableTiming& timing) {
  const LongTable* values = form_.longTable();
  if (!values) return;
  if (longRead_) {
    services_.messages->showError(
        filled(filesText(Caption::LongReadBusy), extractFileName(longRead_->path)));
    return;
  }
  if (runs_.running()) {
    services_.messages->showError(filesText(Caption::LongRetimeRunning));
    return;
  }
  const std::string& path = values->source().path;
  startLongRead(path, longSettings_ ? *longSettings_ : detectLong(path), timing, LongThen::Retime);
}

void FileCommands::openLong(const std::string& path) {
  if (longRead_) {
    services_.messages->showError(
        filled(filesText(Caption::LongReadBusy), extractFileName(longRead_->path)));
    return;
  }
  if (!form_.CsvDialog.runOnHead(longHead(path), extractFileName(path))) return;
  startLongRead(services_.files->absolutePath(path), form_.CsvDialog.settings(),
                form_.CsvDialog.timing(), LongThen::Open);
}

FileCommands::LongRead* FileCommands::startLongRead(const std::string& path,
                                                    const CsvSettings& settings,
                                                    const TableTiming& timing, LongThen then) {
  if (longRead_ || !runs_.hold()) return nullptr;
  auto read = std::make_unique<LongRead>();
  read->path = path;
  read->settings = settings;
  read->timing = timing;
  read->then = then;
  LongRead& r = *read;
  r.worker = std::jthread([&r, reader = readLong] {
    LongReadControl control;
    control.cancel = &r.cancel;
    control.progress = [&r](uint64_t done, uint64_t total) {
      r.total = total;
      r.done = done;
    };
    try {
      r.table = reader(r.path, r.settings, r.timing, control);
    } catch (const LongReadCancelled&) {
      r.cancelled = true;
    } catch (...) {
      r.failure = std::current_exception();
    }
    r.ended = true;
  });
  longRead_ = std::move(read);
  form_.LongReadLabel.setCaption(filled(filesText(Caption::LongReading), extractFileName(path)));
  form_.LongReadProgress.setMax(kProgressSteps);
  form_.LongReadProgress.setPosition(0);
  form_.LongReadCancel.setCaption(filesText(Caption::LongReadCancel));
  form_.LongReadCancel.setEnabled(true);
  form_.LongReadStatus.setVisible(true);
  form_.LongReadTimer.setInterval(kFollowMs);
  form_.LongReadTimer.setEnabled(true);
  return longRead_.get();
}

bool FileCommands::openLongProject(const std::string& path, LoadedProject& project) {
  if (!project.companion.data) return false;
  const LongSource data = *project.companion.data;
  project.companion.data.reset();
  const std::string name = extractFileName(data.path);
  const std::optional<model::FileSystem::Stamp> now = services_.files->fileStamp(data.path);
  if (!now) {
    services_.messages->showError(filled(filesText(Caption::LongDataMissing), data.path));
    return false;
  }
  if (now->bytes != data.bytes || now->modifiedNs != data.modifiedNs) {
    services_.messages->showError(filled(filesText(Caption::LongDataChanged), name));
    return false;
  }
  readProjectData(path, project, data.path, false);
  return true;
}

bool FileCommands::readProjectData(const std::string& path, LoadedProject& project,
                                   const std::string& dataPath, bool onData) {
  if (longRead_) {
    services_.messages->showError(
        filled(filesText(Caption::LongReadBusy), extractFileName(longRead_->path)));
    return false;
  }
  // Read as it was when the project was saved, unless the project is older than that.
  CsvSettings settings;
  if (project.companion.csv && !onData) {
    settings = *project.companion.csv;
    settings.untitledPrefix = form_.CsvDialog.settings().untitledPrefix;
  } else {
    settings = detectLong(dataPath);
  }
  LongRead* r = startLongRead(services_.files->absolutePath(dataPath), settings,
                              project.companion.timing, LongThen::Project);
  if (!r) return false;
  r->projectPath = path;
  r->onData = onData;
  r->project = std::move(project);
  return true;
}

void FileCommands::cancelLongRead() {
  if (!longRead_) return;
  longRead_->cancel = true;
  form_.LongReadCancel.setEnabled(false);
}

void FileCommands::followLongRead() {
  if (!longRead_) {
    form_.LongReadTimer.setEnabled(false);
    return;
  }
  const uint64_t total = longRead_->total, done = std::min<uint64_t>(longRead_->done, total);
  if (total > 0)
    form_.LongReadProgress.setPosition(static_cast<int>(done * kProgressSteps / total));
  if (!longRead_->ended) return;

  std::unique_ptr<LongRead> r = std::move(longRead_);
  r->worker.join();
  form_.LongReadTimer.setEnabled(false);
  form_.LongReadStatus.setVisible(false);
  runs_.release();
  if (r->cancelled) return;
  if (r->failure) {
    if (r->then == LongThen::Open || r->then == LongThen::Retime)
      std::rethrow_exception(r->failure);
    try {
      std::rethrow_exception(r->failure);
    } catch (const Error& e) {
      throw Error(filled(filesText(Caption::ReloadFailed), extractFileName(r->path), e.what()));
    }
  }
  if (!r->table) return;

  // The text table holds the titles; the long table the values below them.
  auto values = std::make_unique<LongTable>(std::move(*r->table));
  DataTable titles;
  titles.setColCount(values->columns());
  titles.setRowCount(1);
  for (int c = 0; c < values->columns(); ++c) titles.setCell(c, 0, values->column(c).title);
  const char mark = r->settings.decimalMark;
  if (r->then == LongThen::Retime) {
    // The pages keep what they have drawn, as after a new timing of a text table.
    table_ = std::move(titles);
    form_.setLongTable(std::move(values), mark);
    showTable(FileKind::Csv);
    form_.setTableTiming(r->timing);
    return;
  }
  if (r->then == LongThen::Reload) {
    if (opened_) rebuildOn(std::move(titles), std::move(values), mark, *opened_);
    return;
  }
  if (!mayDiscardWork()) return;
  if (r->then == LongThen::Project) {
    r->project->table = std::move(titles);
    std::optional<PickedFile> data;
    if (r->onData) data = PickedFile{DataTable(), {r->path, FileKind::Csv}, FileKind::Csv, false};
    takeProject(r->projectPath, std::move(*r->project), data, std::move(values), mark);
    // Reload reads the data file again, as after its own open.
    if (opened_) {
      opened_ = OpenedFile{r->path, FileKind::Csv};
      longSettings_ = r->settings;
    }
    return;
  }
  takeOpenedTable(std::move(titles), std::move(values), mark, FileKind::Csv);
  form_.setCaptionForFile(r->path);
  fileOpened(r->path, FileKind::Csv);
  longSettings_ = r->settings;
  workSaved();
  form_.setTableTiming(r->timing);
}

}  // namespace kaldren
