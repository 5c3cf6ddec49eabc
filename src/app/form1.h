#pragma once
// The main window: its pages, commands and controls, the data table and the analysis
// state it owns for the whole run. Handlers are declared here; their code lives in one
// file per concern (app/form1_*.cpp, data pickers, views/schedule_*.cpp, ...).
#include <array>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/simple_forms.h"
#include "data/data_table.h"
#include "settings/options_form.h"
#include "ui/action.h"
#include "ui/chart.h"
#include "ui/control.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/services.h"
#include "ui/string_grid.h"
#include "ui/timer.h"
#include "views/analysis_state.h"
#include "views/schedule_curve.h"

namespace kaldren {

inline constexpr const char* kMainCaption = "\"KALDREN\" system";

class TForm1 : public ui::Form {
 public:
  TForm1(ui::Services& services, ui::Dispatcher& dispatcher);
  ~TForm1() override;

  ui::Services& services() { return services_; }
  DataTable& table() { return table_; }
  AnalysisState& state() { return st_; }

  // ---- Commands -----------------------------------------------------------------
  ui::Action OpenAction{this, "OpenAction", "&Open data base", "Open data base", "Ctrl+O", true};
  ui::Action OpenProjectAction{this, "OpenProjectAction", "Open project", "Open project", "Ctrl+F11", true};
  ui::Action SaveProjectAction{this, "SaveProjectAction", "Save project", "Save project", "Ctrl+S", false};
  ui::Action SaveProjectasAction{this, "SaveProjectasAction", "Save project as", "Save project as", "Ctrl+Alt+S", false};
  ui::Action SaveToBitmapAction{this, "SaveToBitmapAction", "&Save to file", "Save as a picture", "Ctrl+Shift+S", true};
  ui::Action PrintAction{this, "PrintAction", "&Print", "Print", "Ctrl+P", true};
  ui::Action ExitAction{this, "ExitAction", "E&xit", "Exit", "Alt+F4", true};
  ui::Action UndoAction{this, "UndoAction", "Undo", "", "Ctrl+Z", false};
  ui::Action RedoAction{this, "RedoAction", "Redo", "", "Ctrl+Shift+Z", false};
  ui::Action OptionsAction{this, "OptionsAction", "Options", "Options", "Shift+F1", true};
  ui::Action mwaction{this, "mwaction", "Management window", "", "", true};
  ui::Action HelpAction{this, "HelpAction", "KALDREN system help", "Help", "F1", true};
  ui::Action AboutAction{this, "AboutAction", "&About", "About", "Ctrl+A", true};
  ui::Action ClearAction{this, "ClearAction", "Clear", "", "", false};
  ui::Action AbortAction{this, "AbortAction", "Abort", "", "", false};
  ui::Action SSAction{this, "SSAction", "Stop", "", "", false};

  std::vector<ui::MenuItem> MainMenu1;
  std::vector<ui::ToolButton> ToolBar1;
  std::vector<ui::MenuItem> PopupMenu1;  // pop-up menu of Chart1
  bool toolBarVisible() const { return toolBarVisible_; }
  void setToolBarVisible(bool on);

  // ---- Pages --------------------------------------------------------------------
  ui::PageControl PageControl1{this, "PageControl1"};
  ui::Page TabSheet1{&PageControl1, "TabSheet1", "Data Base"};
  ui::Page TabSheet2{&PageControl1, "TabSheet2", "Schedule"};
  ui::Page TabSheet3{&PageControl1, "TabSheet3", "Phase portrait"};
  ui::Page TabSheet4{&PageControl1, "TabSheet4", "Pseudo-phase portait"};
  ui::Page TabSheet5{&PageControl1, "TabSheet5", "5 Schedules"};

  // "Data Base"
  ui::StringGrid StringGrid1{&TabSheet1, "StringGrid1", &table_};

  // "Schedule"
  ui::ComboBox ComboBox1{&TabSheet2, "ComboBox1"};
  ui::GroupBox GroupBox5{&TabSheet2, "GroupBox5", "Smoothing"};
  ui::RadioButton RadioButton3{&GroupBox5, "RadioButton3", "No"};
  ui::RadioButton RadioButton1{&GroupBox5, "RadioButton1", "LSM"};
  ui::RadioButton RadioButton2{&GroupBox5, "RadioButton2", "Spline"};
  ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
  ui::Button consGraph{&GroupBox2, "consGraph", "Construct"};
  ui::CheckBox CheckBox5{&GroupBox2, "CheckBox5", "Derivative"};
  ui::Label Label11{&GroupBox2, "Label11", "7"};
  ui::UpDown UpDown2{&GroupBox2, "UpDown2", 1, 10, 7};
  ui::CheckBox CheckBox1{&GroupBox2, "CheckBox1", "Animate:"};
  ui::Button BClear{&GroupBox2, "BClear"};
  ui::Button BStartStop{&GroupBox2, "BStartStop"};
  ui::Button Button1{&GroupBox2, "Button1"};
  ui::TrackBar TrackBar1{&GroupBox2, "TrackBar1", 1, 100, 50};
  ui::Label Label12{&GroupBox2, "Label12", "50 ms/p"};
  ui::ProgressBar ProgressBar1{&GroupBox2, "ProgressBar1"};
  ui::GroupBox GroupBox3{&TabSheet2, "GroupBox3", "Schedule info"};
  ui::Label Label4{&GroupBox3, "Label4"};
  ui::Label Label5{&GroupBox3, "Label5"};
  ui::Chart Chart1{&TabSheet2, "Chart1"};
  // Chart1's series in list order: the n-th curve goes into series n - 1.
  ui::LineSeries& Series1;
  ui::LineSeries& Series7;
  ui::LineSeries& Series2;
  ui::LineSeries& Series3;
  ui::LineSeries& Series4;
  ui::LineSeries& Series5;
  ui::Timer Timer1{this, "Timer1"};

  // "Phase portrait"
  ui::ComboBox ComboBox2{&TabSheet3, "ComboBox2"};
  ui::GroupBox GroupBox6{&TabSheet3, "GroupBox6", "Smoothing"};
  ui::RadioButton RadioButton4{&GroupBox6, "RadioButton4", "LSM"};
  ui::RadioButton RadioButton5{&GroupBox6, "RadioButton5", "Spline"};
  ui::GroupBox GroupBox1{&TabSheet3, "GroupBox1"};
  ui::Button Button5{&GroupBox1, "Button5", "Construct"};
  ui::Chart Chart2{&TabSheet3, "Chart2"};
  ui::Label Label1{&Chart2, "Label1"};
  ui::Label Label2{&Chart2, "Label2"};
  ui::Chart Chart9{&TabSheet3, "Chart9"};
  ui::Label Label32{&TabSheet3, "Label32"};
  ui::Label Label33{&TabSheet3, "Label33"};
  ui::GroupBox GroupBox10{&TabSheet3, "GroupBox10", "Properties"};
  ui::Timer Timer2{this, "Timer2"};

  // "Pseudo-phase portait"
  ui::Label Label9{&TabSheet4, "Label9", "X - "};
  ui::Label Label10{&TabSheet4, "Label10", "Y - "};
  ui::ComboBox ComboBox3{&TabSheet4, "ComboBox3"};
  ui::ComboBox ComboBox4{&TabSheet4, "ComboBox4"};
  ui::GroupBox GroupBox7{&TabSheet4, "GroupBox7", "Smoothing"};
  ui::RadioButton RadioButton6{&GroupBox7, "RadioButton6", "LSM"};
  ui::RadioButton RadioButton7{&GroupBox7, "RadioButton7", "Spline"};
  ui::GroupBox GroupBox4{&TabSheet4, "GroupBox4"};
  ui::Button Button6{&GroupBox4, "Button6", "Construct"};
  ui::Chart Chart3{&TabSheet4, "Chart3"};
  ui::Label Label22{&Chart3, "Label22"};
  ui::Label Label23{&Chart3, "Label23"};
  ui::Chart Chart10{&TabSheet4, "Chart10"};
  ui::Label Label34{&TabSheet4, "Label34"};
  ui::Label Label35{&TabSheet4, "Label35"};
  ui::GroupBox GroupBox11{&TabSheet4, "GroupBox11", "Properties"};
  ui::Timer Timer3{this, "Timer3"};

  // "5 Schedules"
  ui::ComboBox ComboBox5{&TabSheet5, "ComboBox5"};
  ui::ComboBox ComboBox6{&TabSheet5, "ComboBox6"};
  ui::ComboBox ComboBox7{&TabSheet5, "ComboBox7"};
  ui::ComboBox ComboBox8{&TabSheet5, "ComboBox8"};
  ui::ComboBox ComboBox9{&TabSheet5, "ComboBox9"};
  ui::GroupBox GroupBox8{&TabSheet5, "GroupBox8", "Smoothing"};
  ui::RadioButton RadioButton8{&GroupBox8, "RadioButton8", "No"};
  ui::RadioButton RadioButton9{&GroupBox8, "RadioButton9", "LSM"};
  ui::RadioButton RadioButton10{&GroupBox8, "RadioButton10", "Spline"};
  ui::GroupBox GroupBox9{&TabSheet5, "GroupBox9"};
  ui::Button Button9{&GroupBox9, "Button9", "Construct"};
  ui::Chart Chart4{&TabSheet5, "Chart4"};
  ui::Chart Chart5{&TabSheet5, "Chart5"};
  ui::Chart Chart6{&TabSheet5, "Chart6"};
  ui::Chart Chart7{&TabSheet5, "Chart7"};
  ui::Chart Chart8{&TabSheet5, "Chart8"};
  ui::Label Label6{&TabSheet5, "Label6"}, Label7{&TabSheet5, "Label7"};
  ui::Label Label24{&TabSheet5, "Label24"}, Label25{&TabSheet5, "Label25"};
  ui::Label Label26{&TabSheet5, "Label26"}, Label27{&TabSheet5, "Label27"};
  ui::Label Label28{&TabSheet5, "Label28"}, Label29{&TabSheet5, "Label29"};
  ui::Label Label30{&TabSheet5, "Label30"}, Label31{&TabSheet5, "Label31"};
  ui::Label Label20{&TabSheet5, "Label20", "T= 0 s."};
  ui::Timer Timer4{this, "Timer4"};
  ui::Timer Timer5{this, "Timer5"};

  ui::OpenDialog OpenDialog1;

  // Windows that live as long as this one.
  std::unique_ptr<TForm4> Form4;
  std::unique_ptr<TAboutBox> AboutBox;
  std::unique_ptr<TForm5> Form5;  // created at the first showing

  // ---- Lifecycle ----------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void ExitActionExecute();
  void mwactionExecute();
  // Set by the binding: ends the run (the window closes).
  std::function<void()> onClose;

  // ---- Data table ---------------------------------------------------------------
  void OpenActionExecute();
  void ZapolnenieComboboxov();
  // The nine column pickers in order: ComboBox1 .. ComboBox4 list the titles,
  // ComboBox5 .. ComboBox9 an empty item first.
  std::array<ui::ComboBox*, 9> pickers();
  // Empties the table, the grid and the nine pickers.
  void clearTableAndPickers();
  // Reads `path` into the table with the .ksdb or .txt reader.
  void readKsdb(const std::string& path);
  void readTxt(const std::string& path);
  // Excel workbooks and project files, by the readers of their own.
  void importExcel(const std::string& path);
  void OpenProjPostr(const std::string& path);
  void ClearC2C3();
  // "\"KALDREN\" system - <name>"
  void setCaptionForFile(const std::string& path);

  // ---- Column extraction and smoothing ------------------------------------------
  void CM(int Combo);
  void mnk(uint8_t m);
  void spline();
  // The title of column `col` (row 0), for messages.
  std::string columnTitle(int col) const;

  // ---- "Schedule" page -----------------------------------------------------------
  void consGraphClick();
  void graph();
  void postroenie(const TArray& mass, double obmax, uint16_t i, int32_t n);
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void CheckBox1Click();
  void Timer1Timer();
  void timerend();
  void SSActionExecute();
  void AbortActionExecute();
  void ClearActionExecute();
  void TrackBar1Change();
  void UpDown2MouseDown();
  void UndoActionExecute();
  void RedoActionExecute();
  void Chart1Zoom();
  void Chart1UndoZoom();
  // A schedule run (animated Construct) is going, paused or not.
  bool scheduleRunning() const { return scheduleRun_.active; }

 private:
  // "Schedule" page helpers (views/schedule_*.cpp).
  ScheduleCurve chosenScheduleCurve() const;
  void enableScheduleChoices();
  void setLanguageGroupEnabled(bool on);
  void drawWholeCurve(ScheduleCurve curve);
  void beginScheduleRun(ScheduleCurve curve);
  void endScheduleRun();
  void scheduleTick();
  void dropScheduleRecord(int series);
  ScheduleRun scheduleRun_;
  // Whether the curve in series k appended its record to ScheduleHistory.
  std::array<bool, kScheduleSeries> scheduleRecorded_{};

  void buildMenus();
  void configureCharts();
  void layoutControls();
  void wireHandlers();

  ui::Services& services_;
  DataTable table_;
  AnalysisState st_;
  bool toolBarVisible_ = true;
  // The column CM read last; the smoothings name it in their messages.
  int extractedColumn_ = 0;
};

}  // namespace kaldren
