#pragma once
// The main window: its pages, commands and controls, the data table and the analysis
// state it owns for the whole run. The chart pages are objects of their own (src/pages)
// that read the window through Workspace; the window keeps its commands, start-up and
// the data table, in one file per concern (app/form1_*.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "app/about_box.h"
#include "app/csv_import_form.h"
#include "app/management_window.h"
#include "base/captions.h"
#include "base/program_context.h"
#include "data/data_table.h"
#include "data/file_kind.h"
#include "data/project_file.h"
#include "model/action.h"
#include "model/control.h"
#include "model/dialogs.h"
#include "model/form.h"
#include "model/services.h"
#include "model/string_grid.h"
#include "pages/five_schedules_page.h"
#include "pages/phase_page.h"
#include "pages/pseudo_phase_page.h"
#include "pages/run_coordinator.h"
#include "pages/schedule_page.h"
#include "pages/table_cells.h"
#include "pages/workspace.h"
#include "settings/options_form.h"
#include "settings/recent_files.h"

namespace kaldren {

inline constexpr const char* kMainCaption = "\"KALDREN\" system";

class TForm1 : public model::Form, public Workspace {
  // First: the pages read them while they are made.
  model::Services& services_;
  ProgramContext context_;
  DataTable table_;
  TableCells tableCells_{table_};
  AnalysisState st_;

 public:
  TForm1(model::Services& services, model::Dispatcher& dispatcher, ProgramContext context);
  ~TForm1() override;

  // ---- Commands -----------------------------------------------------------------
  model::Action OpenAction{this, "OpenAction", "&Open data base", "Open data base", "Ctrl+O", true};
  model::Action OpenProjectAction{this,           "OpenProjectAction", "Open project",
                                  "Open project", "Ctrl+F11",          true};
  model::Action SaveProjectAction{
      this, "SaveProjectAction", "Save project", "Save project", "Ctrl+S", false};
  model::Action SaveProjectasAction{
      this, "SaveProjectasAction", "Save project as", "Save project as", "Ctrl+Alt+S", false};
  model::Action SaveToBitmapAction{
      this, "SaveToBitmapAction", "&Save to file", "Save as a picture", "Ctrl+Shift+S", true};
  model::Action PrintAction{this, "PrintAction", "&Print", "Print", "Ctrl+P", true};
  model::Action ExitAction{this, "ExitAction", "E&xit", "Exit", "Alt+F4", true};
  model::Action UndoAction{this, "UndoAction", "Undo", "", "Ctrl+Z", false};
  model::Action RedoAction{this, "RedoAction", "Redo", "", "Ctrl+Shift+Z", false};
  model::Action OptionsAction{this, "OptionsAction", "Options", "Options", "Shift+F1", true};
  model::Action mwaction{this, "mwaction", "Management window", "", "", true};
  model::Action HelpAction{this, "HelpAction", "KALDREN system help", "Help", "F1", true};
  model::Action AboutAction{this, "AboutAction", "&About", "About", "Ctrl+A", true};
  model::Action ClearAction{this, "ClearAction", "Clear", "", "", false};
  model::Action AbortAction{this, "AbortAction", "Abort", "", "", false};
  model::Action SSAction{this, "SSAction", "Stop", "", "", false};
  // Reads the open file again; off while nothing is open, and during a run.
  model::Action ReloadAction{this, "ReloadAction", "Reload data base", "Reload data base",
                             "F5", false};
  // The picture of the shown page's chart (the five charts as one) onto the clipboard.
  model::Action CopyChartAction{
      this, "CopyChartAction", std::string(english(Caption::CopyChart)), "", "", true};

 private:
  // Before the pages, which take them.
  Commands commands_{OpenAction, OpenProjectAction, SaveProjectAction, UndoAction,
                     RedoAction, ClearAction,       AbortAction,       SSAction};
  RunCoordinator runs_;

 public:
  std::vector<model::MenuItem> MainMenu1;
  std::vector<model::ToolButton> ToolBar1;
  std::vector<model::MenuItem> PopupMenu1;  // pop-up menu of Chart1
  // Pop-up menu of the other pages' charts (Chart2, Chart3, the five stacked ones).
  std::vector<model::MenuItem> ChartPopupMenu;
  bool toolBarVisible() const { return toolBarVisible_; }
  void setToolBarVisible(bool on);

  // ---- Pages --------------------------------------------------------------------
  model::PageControl PageControl1{this, "PageControl1"};
  model::Page TabSheet1{&PageControl1, "TabSheet1", "Data Base"};
  model::StringGrid StringGrid1{&TabSheet1, "StringGrid1", &tableCells_};
  SchedulePage schedule{*this, PageControl1, *this};
  PhasePage phase{*this, PageControl1, *this};
  PseudoPhasePage pseudoPhase{*this, PageControl1, *this};
  FiveSchedulesPage fiveSchedules{*this, PageControl1, *this};
  // The chart pages in window order.
  std::array<ChartPage*, 4> chartPages() {
    return {&schedule, &phase, &pseudoPhase, &fiveSchedules};
  }
  // The page shown, when it is a chart page.
  ChartPage* shownChartPage();

  model::OpenDialog OpenDialog1;  // data
  model::SaveDialog SaveDialog1;  // picture
  model::OpenDialog OpenDialog2;  // project
  model::SaveDialog SaveDialog2;  // project, under a new name

  // Windows that live as long as this one.
  std::unique_ptr<TForm4> Form4;
  std::unique_ptr<TAboutBox> AboutBox;
  std::unique_ptr<TForm5> Form5;  // created at the first showing
  // The settings of a delimited text file, asked before it is read.
  CsvImportForm CsvDialog{dispatcher(), services_.windows};

  // ---- Lifecycle ----------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void ExitActionExecute();
  // The window closes: the options are stored (a failure is shown, the window still
  // closes).
  void FormClose();
  void mwactionExecute();
  void AboutActionExecute();
  void OptionsActionExecute();
  // Set by the binding: ends the run (the window closes).
  std::function<void()> onClose;

  // ---- Help and companion programs ---------------------------------------------
  // The help page in the interface's language: Russian while Construct says so.
  void HelpActionExecute();
  // The help page beside the program, opened in the desktop's browser; nothing when it
  // is missing.
  void openHelp(bool russian);
  void Converter1Click();
  void Graphmaking1Click();
  // Starts the companion program `name` beside the program (or `name`.exe); nothing
  // when neither is there.
  void startCompanion(const std::string& name);

  // ---- Language -----------------------------------------------------------------
  // Reads the language file of `lan` ("Eng" or "Rus") beside the program, selects its
  // button in the options dialog and writes its lines into the captions of this
  // window, the management window, the about box and the options dialog. A file that
  // cannot be read changes nothing; a short one fails at the first line it lacks,
  // with the lines before it applied.
  void applyLanguage(const std::string& lan);
  // A menu's or menu item's own caption, by its name.
  void setMenuCaption(const std::string& name, const std::string& text);
  const model::MenuItem* menuItem(const std::string& name) const;

  // ---- Data table ---------------------------------------------------------------
  void OpenActionExecute();
  void ZapolnenieComboboxov();
  // The nine column pickers in order: ComboBox1 .. ComboBox4 list the titles,
  // ComboBox5 .. ComboBox9 an empty item first.
  std::array<model::ComboBox*, 9> pickers();
  // Empties the table, the grid and the nine pickers.
  void clearTableAndPickers();
  // Reads `path` into the table with the .ksdb or .txt reader.
  void readKsdb(const std::string& path);
  void readTxt(const std::string& path);
  // A table read before (by the delimited text dialog) becomes the window's.
  void adoptTable(DataTable table);
  // Excel workbooks and project files, by the readers of their own.
  void importExcel(const std::string& path);
  // A project file read whole and checked (header, counts, cells) into a table of its
  // own, before anything of the open work is touched.
  struct LoadedProject {
    DataTable table;
    ProjectHeader header;
  };
  LoadedProject loadProject(const std::string& path);
  // The table of `project` becomes the window's, the pickers are filled and the
  // recorded constructions are replayed with animation off.
  void OpenProjPostr(LoadedProject project);
  void ClearC2C3();
  // "\"KALDREN\" system - <name>"
  void setCaptionForFile(const std::string& path);

  // ---- Projects, pictures, printing ---------------------------------------------
  void SaveProjectActionExecute();
  void SaveProjectasActionExecute();
  void OpenProjectActionExecute();
  void SaveToBitmapActionExecute();
  void PrintActionExecute();
  void CopyChartActionExecute();
  // The save dialog's filter of picture kinds, with the names from a language file's
  // lines (English where it lacks them).
  static std::string pictureFilter(const std::vector<std::string>& lines);
  // The header lines and the whole file of the work as it stands.
  std::vector<std::string> projectHeader() const;
  std::string composeProjectFile() const;

  // ---- Files: reload, recent files, dropped files -------------------------------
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
  // The recent files in the "File" menu, most recent first; a slot past the list's end
  // is hidden.
  std::array<std::unique_ptr<model::Action>, RecentFiles::kMax> RecentFileActions;
  const RecentFiles& recentFiles() const { return recent_; }
  // Opens the recent file of slot `slot`; one that is gone is taken off with a message.
  void openRecentFile(size_t slot);
  // Files dropped on the window: the first that is a data base or a project opens as
  // from the command line (one file at a time; the user is told of the others).
  void openDroppedFiles(const std::vector<std::string>& paths);
  // Whether a drop of `paths` would open one of them now (none during a run).
  bool acceptsDrop(const std::vector<std::string>& paths) const;
  // The command line's open of an existing file by its reader (by the extension at
  // start-up). Dropped and recent files open the same way once the work is put away.
  void openNamedFile(const std::string& path, FileKind reader);
  // The reader of a filter of "Open data base" (1-based, in the filter's order).
  static FileKind readerOfOpenFilter(int filterIndex);
  // A data file for the curves of a project that holds no table.
  model::OpenDialog OpenDialogData;

  // ---- Column extraction and smoothing ------------------------------------------
  void CM(int Combo) override;
  void mnk(uint8_t m) override;
  void spline() override;
  // The title of column `col` (row 0), for messages.
  std::string columnTitle(int col) const;

  // ---- Workspace: what the pages share ------------------------------------------
  model::Services& services() override { return services_; }
  const ProgramContext& context() const override { return context_; }
  const DataTable& table() const override { return table_; }
  DataTable& table() { return table_; }
  AnalysisState& state() override { return st_; }
  Commands& commands() override { return commands_; }
  RunCoordinator& runs() override { return runs_; }
  void setLanguageChoiceEnabled(bool on) override;

 private:
  // What the options dialog acts on.
  OptionTargets optionTargets();
  void buildMenus();
  void layoutControls();
  void wireHandlers();
  void createManagementWindow();
  // The management window's "Exit": at the first showing it ends the run at once, as
  // nothing has been changed; later it closes the main window, which stores the
  // options changed meanwhile.
  void managementExit();

  bool startShowing_ = false;
  bool exitAfterManagement_ = false;
  // Writes the project to `path`; says once what would not come back the same.
  void writeProject(const std::string& path);
  // "Only the charts of the pages "…", "…" and "…" are " + what: pictures and prints of
  // the pages without one.
  std::string onlyChartPages(const std::string& what) const;

  bool toolBarVisible_ = true;
  // The column CM read last; the smoothings name it in their messages.
  int extractedColumn_ = 0;

  // ---- Files --------------------------------------------------------------------
  // Reload and the recent files' entries, held off during a run as "Open data base" is.
  void setUpFileCommands();
  // The recent files the settings key lists (none without the key).
  void loadRecentFiles();
  // The texts of the added lines of the language file, set with the captions.
  void setFilesCaptions(const std::vector<std::string>& lines);
  std::string filesText(Caption caption) const;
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
  // The grid shows the table (a workbook two empty rows more, as its import does).
  void showTable(FileKind reader);
  // A project without a table may take a data file the user picks instead: that file
  // is returned and its table has taken the project's. Nothing when the user declines.
  std::optional<OpenedFile> offerDataForProject(const std::string& projectPath,
                                                LoadedProject& project);
  // A project opened on the table of another file: the work is that file's.
  void finishProjectOnData(const OpenedFile& data);
  // Before a dropped or recent file replaces the work: what the Open commands put
  // away first.
  void putAwayOpenWork();

  std::optional<OpenedFile> opened_;
  RecentFiles recent_;
  std::vector<std::string> filesLines_;  // the language file's lines, for its texts
  bool recentUnstored_ = false;          // the key could not be read at start
};

}  // namespace kaldren
