#pragma once
// The main window: its pages, commands and controls, the data table and the analysis
// state it owns for the whole run. The chart pages are objects of their own (src/pages)
// that read the window through Workspace; the file commands are an object of their own
// (app/file_commands.h); the window keeps its other commands, start-up and the data
// table, in one file per concern (app/form1_*.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "app/about_box.h"
#include "app/csv_import_form.h"
#include "app/file_commands.h"
#include "app/management_window.h"
#include "app/picture_size_form.h"
#include "app/time_form.h"
#include "app/workbook_import_form.h"
#include "base/captions.h"
#include "base/program_context.h"
#include "data/data_table.h"
#include "data/file_kind.h"
#include "data/long_table.h"
#include "data/project_file.h"
#include "data/time_base.h"
#include "model/action.h"
#include "model/control.h"
#include "model/dialogs.h"
#include "model/form.h"
#include "model/services.h"
#include "model/string_grid.h"
#include "model/timer.h"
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
  // The table read from a file too long for the text table, while one is loaded: the
  // text table then holds its titles only.
  std::unique_ptr<LongTable> longTable_;
  TableCells tableCells_{table_};
  AnalysisState st_;
  TableTiming timing_;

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
  model::Action ReloadAction{this,
                             "ReloadAction",
                             std::string(english(Caption::ReloadDataBase)),
                             std::string(english(Caption::ReloadDataBase)),
                             "F5",
                             false};
  // The picture of the shown page's chart (the five charts as one) onto the clipboard.
  model::Action CopyChartAction{
      this, "CopyChartAction", std::string(english(Caption::CopyChart)), "", "", true};
  // The loaded table's time ("Time…"); nothing happens while no table is loaded.
  model::Action TimeAction{this, "TimeAction", std::string(english(Caption::TimeCommand)),
                           "",   "",           true};
  // Opens a workbook after asking what its missing cells mean.
  model::Action ImportWorkbookAction{
      this, "ImportWorkbookAction", std::string(english(Caption::ImportWorkbook)), "", "", true};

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
  // Pop-up menu of the Data Base grid's column titles.
  std::vector<model::MenuItem> GridPopupMenu;
  bool toolBarVisible() const { return toolBarVisible_; }
  void setToolBarVisible(bool on);

  // ---- Pages --------------------------------------------------------------------
  model::PageControl PageControl1{this, "PageControl1"};
  model::Page TabSheet1{&PageControl1, "TabSheet1", "Data Base"};
  model::StringGrid StringGrid1{&TabSheet1, "StringGrid1", &tableCells_};
  // Below the grid, shown while the table has a time or a missing-value reading of its
  // own: what they are.
  model::Label TimingLabel{&TabSheet1, "TimingLabel"};

  // ---- The status area: a long file being read ------------------------------------
  // Shown (below the pages) while a file too long for the text table is read: what is
  // read, how far, and its Cancel. The binding places it; the timer follows the read.
  model::Panel LongReadStatus{nullptr, "LongReadStatus"};
  model::Label LongReadLabel{&LongReadStatus, "LongReadLabel"};
  model::ProgressBar LongReadProgress{&LongReadStatus, "LongReadProgress"};
  model::Button LongReadCancel{&LongReadStatus, "LongReadCancel"};
  model::Timer LongReadTimer{this, "LongReadTimer"};
  SchedulePage schedule{*this, PageControl1, *this};
  PhasePage phase{*this, PageControl1, *this};
  PseudoPhasePage pseudoPhase{*this, PageControl1, *this};
  FiveSchedulesPage fiveSchedules{*this, PageControl1, *this};
  // The chart pages in window order: each joins the run coordinator as it is made.
  const std::vector<ChartPage*>& chartPages() const { return runs_.pages(); }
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
  // The size of a PNG, SVG or PDF picture, asked after its name.
  PictureSizeForm PictureSizeDialog{dispatcher(), services_.windows};
  // The table's time, and the reading of a workbook's missing cells.
  TimeForm TimeDialog{dispatcher(), services_.windows};
  WorkbookImportForm WorkbookDialog{dispatcher(), services_.windows};
  // The first rows' times of `table` under a base, for the time dialog's preview; none:
  // the dialog shows no preview.
  std::function<std::vector<std::string>(const DataTable& table, const TimeBase& base)> timePreview;

  // ---- Lifecycle ----------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void ExitActionExecute();
  // The window is asked to close: false keeps it open (the user kept the work that a
  // save would keep, or its save did not get through).
  bool FormCloseQuery();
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
  // Starts the companion program `name` beside the program (or `name`.exe); when
  // neither is there, `missing` (a caption with "%1") says so with the path looked for.
  void startCompanion(const std::string& name, Caption missing);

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
  void OpenActionExecute() { fileCommands.OpenActionExecute(); }
  void ZapolnenieComboboxov();
  // The pages' column pickers in order: ComboBox1 .. ComboBox4 list the titles,
  // ComboBox5 .. ComboBox9 an empty item first.
  std::vector<model::ComboBox*> pickers();
  // Empties the table, the grid and the nine pickers.
  void clearTableAndPickers();
  void ClearC2C3();
  // "\"KALDREN\" system - <name>"
  void setCaptionForFile(const std::string& path);

  // ---- Projects, pictures, printing ---------------------------------------------
  void SaveProjectActionExecute() { fileCommands.SaveProjectActionExecute(); }
  void SaveProjectasActionExecute() { fileCommands.SaveProjectasActionExecute(); }
  void OpenProjectActionExecute() { fileCommands.OpenProjectActionExecute(); }
  void SaveToBitmapActionExecute();
  void PrintActionExecute();
  void CopyChartActionExecute();
  // The save dialog's filter of picture kinds, with the names from a language file's
  // lines (English where it lacks them).
  static std::string pictureFilter(const std::vector<std::string>& lines);
  // The size of a picture in `format` asked of the user (a bitmap is as on screen, not
  // asked), the choice kept in the settings key; none when the user cancelled.
  std::optional<model::PictureSize> askPictureSize(model::PictureFormat format);

  // ---- Files: open, reload, recent files, dropped files, projects ---------------
  // What the file commands do; the window keeps the controls they act on.
  FileCommands fileCommands{*this};
  // The recent files in the "File" menu, most recent first; a slot past the list's end
  // is hidden.
  std::array<std::unique_ptr<model::Action>, RecentFiles::kMax> RecentFileActions;
  // A data file for the curves of a project that holds no table.
  model::OpenDialog OpenDialogData;

  // ---- Column extraction and smoothing ------------------------------------------
  std::optional<ColumnSamples> CM(int Combo) override;
  LsmFit mnk(const ColumnSamples& column, uint8_t m) override;
  SplineFit spline(const ColumnSamples& column) override;
  // The title of column `col` (row 0), for messages.
  std::string columnTitle(int col) const;
  // What a column that ends above more numbers tells, in the window's language.
  std::string columnLeftOutCaption{english(Caption::ColumnLeftOut)};

  // ---- Workspace: what the pages share ------------------------------------------
  model::Services& services() override { return services_; }
  const ProgramContext& context() const override { return context_; }
  const DataTable& table() const override { return table_; }
  const LongTable* longTable() const override { return longTable_.get(); }
  // The long table becomes the loaded one (null: none is), its values written in the
  // grid with `mark` as the decimal mark.
  void setLongTable(std::unique_ptr<LongTable> table, char mark = '.');
  // How the loaded table's rows are timed and its missing values read; the pages' column
  // extraction follows it.
  const TableTiming& tableTiming() const { return timing_; }
  void setTableTiming(const TableTiming& timing) {
    timing_ = timing;
    showTiming();
  }
  // The time dialog over the loaded table; the charts take the new time when they are
  // constructed again (those drawn stay as they are).
  void TimeActionExecute();
  void ImportWorkbookActionExecute();
  // "Time…" of the delimited text dialog: the time dialog over its preview.
  void CsvTimeClick();
  // The Data Base page's line of the table's timing, shown only when it is not the
  // default (the grid gives it room then).
  void showTiming();
  // The grid, and the timing line below it when shown, on a Data Base page of this size.
  void layoutDataPage(int width, int height);
  // The loaded table's column titles, as the pickers list them.
  std::vector<std::string> columnTitles() const;
  // The text of the readout's copy command, in the window's language.
  std::string readoutCopyCaption{english(Caption::CopyReadout)};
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
  // "Only the charts of the pages "…", "…" and "…" are " + what, naming the pages whose
  // Output has `does`: pictures and prints of the pages without one.
  std::string onlyChartPages(bool ChartPage::Output::*does, const std::string& what) const;

  bool toolBarVisible_ = true;
  int dataPageWidth_ = 926, dataPageHeight_ = 629;
  // The lines of the language applied last, for the texts shown later (English where
  // they lack one).
  std::vector<std::string> languageLines_;
};

}  // namespace kaldren
