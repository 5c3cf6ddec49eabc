#pragma once
// The main window's file commands: "Open data base", the open of a named file (the
// command line, a dropped file, a recent file), "Reload data base", the recent files of
// the "File" menu, and the project commands ("Open project", "Save project", "Save
// project as", a project without a table applied to another data file). The window
// composes one and keeps the controls they act on (its actions, dialogs and grid); the
// work is done here, in one file per concern (app/file_commands*.cpp).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "base/captions.h"
#include "base/program_context.h"
#include "data/data_table.h"
#include "data/file_kind.h"
#include "data/long_csv_reader.h"
#include "data/long_table.h"
#include "data/project_companion.h"
#include "data/project_file.h"
#include "data/time_base.h"
#include "model/services.h"
#include "pages/run_coordinator.h"
#include "settings/recent_files.h"

namespace kaldren {

class TForm1;

class FileCommands {
 public:
  explicit FileCommands(TForm1& form);
  // A file still being read is cancelled, and waited for.
  ~FileCommands();

  // Reload and the recent files' entries, held off during a run as "Open data base" is.
  void setUp();
  // The recent files the settings key lists (none without the key).
  void loadRecentFiles();
  // The texts of the added lines of the language file, set with the captions.
  void setCaptions(const std::vector<std::string>& lines);

  // ---- Data base --------------------------------------------------------------------
  void OpenActionExecute();
  // Open, the table read then timed by `timing` (a delimited text's own dialog chooses
  // for itself).
  void OpenWithTiming(const TableTiming& timing);
  // The file the table came from and the reader that read it: what Reload reads again.
  struct OpenedFile {
    std::string path;
    FileKind reader = FileKind::None;
  };
  const std::optional<OpenedFile>& openedFile() const { return opened_; }
  // Reads the open file again with the same reader and rebuilds what the pages drew
  // from it, as a project of the work as it stands would. A file that cannot be read
  // leaves the table and the charts as they were.
  void ReloadActionExecute();
  // The command line's open of an existing file by its reader (by the extension at
  // start-up). Dropped and recent files open the same way once the work is put away.
  void openNamedFile(const std::string& path, FileKind reader);
  // Files dropped on the window: the first that is a data base or a project opens as
  // from the command line (one file at a time; the user is told of the others).
  void openDroppedFiles(const std::vector<std::string>& paths);
  // Whether a drop of `paths` would open one of them now (none during a run).
  bool acceptsDrop(const std::vector<std::string>& paths) const;

  // ---- Files too long for the text table ----------------------------------------------
  // Whether a delimited text file is too long for the text table, and its reading into a
  // long table: the delimited text reader's unless a test sets its own. The reading runs
  // on a thread of its own and calls nothing of the window.
  std::function<bool(const std::string& path)> isLong = csvIsLong;
  std::function<LongTable(const std::string& path, const CsvSettings& settings,
                          const TableTiming& timing, const LongReadControl& control)>
      readLong = readLongCsv;
  // The settings a long file's first records suggest, for a project's data file.
  std::function<CsvSettings(const std::string& path)> detectLong = [](const std::string& p) {
    return detectLongCsvSettings(p);
  };
  // A long file is being read (the status area shows it).
  bool longReading() const { return longRead_ != nullptr; }
  // The loaded long table's first rows as its file holds them, below its titles: what
  // the time dialog previews, the long table keeping no cells. Titles only when the file
  // cannot be read.
  DataTable longTableHead() const;
  // A new timing of the loaded long table: its file read again with it in the background,
  // the timing taken with the table read (a cancelled or failed reading keeps both).
  void retimeLongTable(const TableTiming& timing);
  // The status area's Cancel: the reading stops and nothing of the work changes.
  void cancelLongRead();
  // A tick of the status area's timer: the progress shown, and once the reading has
  // ended, its table taken as the open (or reload) takes a table, or its failure told.
  void followLongRead();

  // ---- Work not saved ---------------------------------------------------------------
  // Before the work is replaced or the window closes: when the curves and portraits are
  // not those the project last saved or opened held, asks "Save the project first?".
  // Yes saves as "Save project" does. False for Cancel, or a save that did not get
  // through (the command then changes nothing); true when nothing would be lost.
  bool mayDiscardWork();
  // Whether the curves and portraits differ from those last saved or opened.
  bool workUnsaved() const;

  // ---- Recent files -----------------------------------------------------------------
  // The recent files in the "File" menu (the window's RecentFileActions), most recent
  // first.
  const RecentFiles& recentFiles() const { return recent_; }
  // Opens the recent file of slot `slot`; one that is gone is taken off with a message.
  void openRecentFile(size_t slot);

  // ---- Projects ---------------------------------------------------------------------
  void SaveProjectActionExecute();
  void SaveProjectasActionExecute();
  void OpenProjectActionExecute();
  // A project file read whole and checked (header, counts, cells) into a table of its
  // own, before anything of the open work is touched.
  struct LoadedProject {
    DataTable table;
    ProjectHeader header;
    // What the project keeps beside it (NAME.ksp.kaldren): the defaults without one.
    ProjectCompanion companion;
    // Why the companion could not be read, as the user reads it; empty when it could,
    // or when there is none. The project then opens with the default timing.
    std::string companionProblem;
  };
  LoadedProject loadProject(const std::string& path);
  // The table of `project` becomes the window's, the pickers are filled and the
  // recorded constructions are replayed with animation off.
  // The table's timing becomes the companion's, and "Value axes" its choice when it
  // has one.
  void OpenProjPostr(LoadedProject project);
  // A project opened for a picture drawn from the command line, with no question asked:
  // its table, or that of `dataPath` when one is named (as a project applied to another
  // data file), and its curves and portraits replayed. Throws on the first failure.
  void openProjectForPicture(const std::string& projectPath, const std::string& dataPath);
  // The table a project of the work holds: none of a long table's cells.
  const DataTable& projectTable() const;
  // The header lines and the whole file of the work as it stands.
  std::vector<std::string> projectHeader() const;
  std::string composeProjectFile() const;

 private:
  // A long file read in the background, and what takes its table.
  struct LongRead;
  enum class LongThen { Open, Reload, Project, Retime };
  std::unique_ptr<LongRead> longRead_;
  // Whether `path`, picked under the reader `chosen`, is delimited text too long for the
  // text table. A file that cannot be told so is read as any other is.
  bool opensLong(const std::string& path, FileKind chosen);
  // The first lines of the long file at `path`, whole, decoded.
  std::string longHead(const std::string& path) const;
  // Asks the delimited text dialog over the file's first lines, then starts reading it;
  // nothing when the user cancelled.
  void openLong(const std::string& path);
  // The reading started, or null while one goes or a run holds the data.
  LongRead* startLongRead(const std::string& path, const CsvSettings& settings,
                          const TableTiming& timing, LongThen then);
  // A project of a long table reads its data file in the background and is opened on
  // it (true). A data file that is gone or has changed since the project was saved is
  // told and taken off the project, which then opens as one without a table (false).
  bool openLongProject(const std::string& path, LoadedProject& project);
  // Starts reading the long file `dataPath` for `project` (`onData`: a data file picked
  // for a project without a table); false when nothing was started.
  bool readProjectData(const std::string& path, LoadedProject& project, const std::string& dataPath,
                       bool onData);
  // The work replaced by an opened table: `values` the long table it is the titles of.
  void takeOpenedTable(DataTable table, std::unique_ptr<LongTable> values, char mark,
                       FileKind reader);
  // Reload's rebuilding of the pages' work on the table read again.
  void rebuildOn(DataTable fresh, std::unique_ptr<LongTable> values, char mark,
                 const OpenedFile& source);
  // The settings the open file was read with as a long table; none for any other.
  std::optional<CsvSettings> longSettings_;
  // The timing the table being opened takes; the default unless asked otherwise.
  TableTiming openTiming_;
  std::optional<TableTiming> presetTiming_;
  std::string filesText(Caption caption) const;
  // What a project of the work records of its curves and portraits.
  ProjectRecords records() const;
  // The work as it stands is what a file holds: nothing to ask about.
  void workSaved();
  // `path` was read by `reader` into the table: Reload reads it again, and it heads
  // the recent files.
  void fileOpened(const std::string& path, FileKind reader);
  // The table is no longer the open file's (a failed open emptied it).
  void forgetOpenedFile();
  // `path` heads the recent files, stored at once when the key exists.
  void addRecentFile(const std::string& path, FileKind reader);
  void storeRecentFiles();
  void showRecentFiles();
  // A table from `path` by `reader`, read whole before anything of the work is touched.
  DataTable readDataFile(const std::string& path, FileKind reader);
  // A file picked under a filter of the data readers: its table, read whole, and the
  // reader that read it. The filter's reader reads it; when that one refuses it and the
  // name's extension is another data reader's, that one does. `askCsv`: delimited text
  // asks its settings in its dialog, and Cancel there gives nothing.
  struct PickedFile {
    DataTable table;
    OpenedFile file;
    FileKind chosen = FileKind::None;  // the reader of the filter
    // Too long for the text table: it is being read in the background, and the project
    // it was picked for opens on it once it has been read.
    bool reading = false;
  };
  std::optional<PickedFile> readPicked(const std::string& path, FileKind chosen, bool askCsv);
  std::optional<DataTable> readBy(const std::string& path, FileKind reader, bool askCsv);
  // The title names the file, and the reader that read it when that is not the
  // filter's.
  void showOpenedName(const PickedFile& picked);
  // The grid shows the table (a workbook two empty rows more, as its import does).
  void showTable(FileKind reader);
  // A project without a table may take a data file the user picks instead: that file
  // is returned and its table has taken the project's. Nothing when the user declines.
  std::optional<PickedFile> offerDataForProject(const std::string& projectPath,
                                                LoadedProject& project);
  // The work replaced by an opened project, its table the project's, that of the data
  // file `data` it was applied to, or (`values`) the long table its titles are of.
  void takeProject(const std::string& path, LoadedProject project,
                   const std::optional<PickedFile>& data, std::unique_ptr<LongTable> values,
                   char mark);
  // A project opened on the table of another file: the work is that file's.
  void finishProjectOnData(const PickedFile& data);
  // Before a dropped or recent file replaces the work: what the Open commands put
  // away first.
  void putAwayOpenWork();
  // Writes the project to `path`; says once what would not come back the same.
  void writeProject(const std::string& path);
  // Writes the companion of the project at `projectPath` when the timing is not the
  // default or "Value axes" is on, and removes one an earlier save left otherwise. A
  // failure is told, never thrown: the project itself is saved by then.
  void writeCompanion(const std::string& projectPath);
  // The companion's problem, as the message tells it; a companion that names a column
  // the project's table (or the data file's it took) lacks is dropped here too.
  std::string companionMessage(const std::string& projectPath, LoadedProject& project) const;

  TForm1& form_;
  // What the window shares with its pages, as the commands read and write it.
  model::Services& services_;
  const ProgramContext& context_;
  DataTable& table_;
  AnalysisState& st_;
  RunCoordinator& runs_;

  std::optional<OpenedFile> opened_;
  RecentFiles recent_;
  std::vector<std::string> filesLines_;  // the language file's lines, for its texts
  bool recentUnstored_ = false;          // the key could not be read at start
  ProjectRecords savedRecords_;          // what the project last saved or opened held
};

}  // namespace kaldren
