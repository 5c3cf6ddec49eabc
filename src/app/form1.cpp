#include "app/form1.h"

#include "views/schedule_chart.h"

namespace kaldren {

using namespace ui;

namespace {

// Chart1 is configured as its first series is named, before the members naming them.
LineSeries& scheduleSeries(Chart& chart, size_t index) {
  if (chart.series().empty()) configureScheduleChart(chart);
  return chart.seriesAt(index);
}

}  // namespace

TForm1::TForm1(Services& services, Dispatcher& dispatcher)
    : Form("TForm1", kMainCaption, &dispatcher),
      Series1(scheduleSeries(Chart1, 0)),
      Series7(scheduleSeries(Chart1, 1)),
      Series2(scheduleSeries(Chart1, 2)),
      Series3(scheduleSeries(Chart1, 3)),
      Series4(scheduleSeries(Chart1, 4)),
      Series5(scheduleSeries(Chart1, 5)),
      services_(services) {
  setClientSize(934, 657);
  setMinSize(800, 500);
  setBackground(colors::White);
  OpenDialog1.title = "Open";
  OpenDialog1.filter = "Excel files|*.xls;*.xlsx|KALDREN system data base|*.ksdb|TXT|*.txt";
  OpenDialog1.filterIndex = 1;
  PageControl1.setActivePageIndex(1);
  buildMenus();
  configureCharts();
  layoutControls();
  wireHandlers();
}

TForm1::~TForm1() = default;

void TForm1::setToolBarVisible(bool on) {
  if (on == toolBarVisible_) return;
  toolBarVisible_ = on;
  notify();
}

void TForm1::buildMenus() {
  auto item = [](Action* a, std::string caption = {}) {
    MenuItem m;
    m.name = a->name();
    m.action = a;
    m.caption = std::move(caption);
    return m;
  };
  auto separator = [] {
    MenuItem m;
    m.separator = true;
    return m;
  };
  auto submenu = [](std::string name, std::string caption, std::vector<MenuItem> items) {
    MenuItem m;
    m.name = std::move(name);
    m.caption = std::move(caption);
    m.items = std::move(items);
    return m;
  };
  MenuItem converter;
  converter.name = "KALDRENconverter1";
  converter.caption = "KALDREN converter";
  MenuItem graphMaking;
  graphMaking.name = "Graphmaking1";
  graphMaking.caption = "Graph making";

  MainMenu1 = {
      submenu("File1", "File",
              {item(&OpenAction), item(&OpenProjectAction), item(&SaveProjectAction),
               item(&SaveProjectasAction), item(&SaveToBitmapAction, "&Save as a picture"),
               item(&PrintAction), separator(), item(&ExitAction)}),
      submenu("Edit7", "Edit", {item(&UndoAction), item(&RedoAction)}),
      submenu("ools1", "Tools", {converter, graphMaking, item(&mwaction)}),
      submenu("Servise1", "Service", {item(&OptionsAction)}),
      submenu("Help2", "Help", {item(&HelpAction), item(&AboutAction)}),
  };
  ToolBar1 = {{&OpenAction, true},  {&OpenProjectAction, true}, {nullptr, false},
              {&SaveProjectAction, false}, {&SaveToBitmapAction, true}, {&PrintAction, true},
              {nullptr, false}, {&OptionsAction, true}, {&mwaction, false},
              {&HelpAction, true}};
  PopupMenu1 = {item(&UndoAction), item(&RedoAction), item(&ClearAction), item(&AbortAction),
                item(&SSAction)};
}

namespace {

Axis valueAxis(double limit, bool labels, Color grid) {
  Axis a;
  a.min = -limit;
  a.max = limit;
  a.labels = labels;
  a.italicLabels = labels;
  a.grid = true;
  a.gridDashed = true;
  a.gridColor = grid;
  return a;
}

Axis centreLine(double min, double max) {
  Axis a;
  a.min = min;
  a.max = max;
  a.labels = false;
  a.ticks = false;
  a.grid = false;
  a.positionPercent = 50;
  return a;
}

void configurePortrait(Chart& portrait, Color color, const std::string& seriesName) {
  Axis v = centreLine(-1.01, 1.01);
  portrait.setLeftAxis(v);
  portrait.setBottomAxis(v);
  portrait.setLegendVisible(false);
  portrait.setLegendTopTitlesOnly(true);
  portrait.setAllowZoom(true);
  portrait.setAllowPan(true);
  portrait.addSeries(seriesName, color);
}

void configureCompanion(Chart& chart, const std::string& red, const std::string& blue) {
  chart.setVisible(false);
  chart.setLeftAxis(valueAxis(1.01, true, colors::Gray));
  Axis bottom;
  bottom.labels = false;
  bottom.ticks = false;
  bottom.grid = false;
  chart.setBottomAxis(bottom);
  chart.addSeries(red, colors::Red);
  chart.addSeries(blue, colors::Blue);
}

}  // namespace

void TForm1::configureCharts() {
  // Chart1: configureScheduleChart, as its series were named.
  configurePortrait(Chart2, colors::Maroon, "Series6");
  configureCompanion(Chart9, "LineSeries32", "LineSeries36");
  configurePortrait(Chart3, colors::DarkRed, "LineSeries1");
  configureCompanion(Chart10, "LineSeries33", "LineSeries34");

  const Color six[] = {colors::Red, colors::Orange, colors::Green,
                       colors::Black, colors::Blue, colors::Fuchsia};
  Chart* five[] = {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8};
  for (int k = 0; k < 5; ++k) {
    Chart& c = *five[k];
    c.setLeftAxis(valueAxis(1.02, false, colors::GridGray));
    Axis bottom;
    bottom.labels = false;
    bottom.grid = false;  // shown by the first Construct
    bottom.gridDashed = true;
    bottom.gridColor = colors::GridGray;
    c.setBottomAxis(bottom);
    for (int s = 0; s < 6; ++s)
      c.addSeries("LineSeries" + std::to_string(2 + 6 * k + s), six[s]);
  }
}

namespace {

// The portrait pages share one arrangement: the chart right of the controls with its axis
// captions inside, the companion chart below (hidden until the option shows it), and the
// two coloured captions and the line-width group beside the portrait.
void layoutPortrait(Chart& chart, Label& yCaption, Label& xCaption, Chart& lower, Label& red,
                    Label& blue, GroupBox& props) {
  chart.setBounds(139, 0, 787, 629);
  yCaption.setBounds(0, 26, 200, 14);
  xCaption.setBounds(34, 0, 200, 14);
  lower.setBounds(0, 429, 926, 200);
  red.setBounds(0, 100, 300, 22);
  blue.setBounds(0, 135, 300, 22);
  red.setFontColor(colors::Red);
  blue.setFontColor(colors::Blue);
  red.setFontPixels(19);
  blue.setFontPixels(19);
  props.setBounds(0, 0, 160, 90);
  props.setVisible(false);
}

}  // namespace

void TForm1::layoutControls() {
  PageControl1.setBounds(0, 0, 934, 657);
  for (Page* p : PageControl1.pages()) p->setBounds(0, 0, 926, 629);
  StringGrid1.setBounds(0, 0, 926, 629);

  // "Schedule": a 137-pixel column of controls, the chart to its right.
  ComboBox1.setBounds(2, 4, 133, 21);
  GroupBox5.setBounds(2, 30, 133, 78);
  RadioButton3.setBounds(10, 16, 110, 17);
  RadioButton1.setBounds(10, 35, 110, 17);
  RadioButton2.setBounds(10, 54, 110, 17);
  RadioButton1.setChecked(true);
  GroupBox2.setBounds(2, 112, 133, 102);
  consGraph.setBounds(8, 14, 117, 25);
  CheckBox5.setBounds(8, 44, 80, 17);
  Label11.setBounds(96, 45, 12, 13);
  UpDown2.setBounds(110, 41, 17, 21);
  CheckBox1.setBounds(8, 62, 117, 17);
  BClear.setBounds(6, 80, 38, 20);
  BStartStop.setBounds(46, 80, 40, 20);
  Button1.setBounds(88, 80, 39, 20);
  TrackBar1.setBounds(2, 104, 86, 26);
  Label12.setBounds(88, 110, 44, 13);
  ProgressBar1.setBounds(8, 131, 117, 12);
  GroupBox3.setBounds(2, 218, 133, 74);
  Label4.setBounds(8, 18, 121, 28);
  Label5.setBounds(8, 50, 121, 14);
  Chart1.setBounds(138, 0, 786, 629);
  BClear.setAction(&ClearAction);
  BStartStop.setAction(&SSAction);
  Button1.setAction(&AbortAction);
  consGraph.setEnabled(false);

  // "Phase portrait"
  ComboBox2.setBounds(2, 4, 133, 21);
  GroupBox6.setBounds(2, 30, 133, 58);
  RadioButton4.setBounds(10, 16, 110, 17);
  RadioButton5.setBounds(10, 35, 110, 17);
  RadioButton4.setChecked(true);
  GroupBox1.setBounds(2, 92, 133, 94);
  Button5.setBounds(8, 14, 117, 25);
  Button5.setEnabled(false);
  layoutPortrait(Chart2, Label1, Label2, Chart9, Label32, Label33, GroupBox10);

  // "Pseudo-phase portait"
  Label9.setBounds(2, 8, 18, 13);
  Label10.setBounds(2, 34, 18, 13);
  ComboBox3.setBounds(20, 4, 115, 21);
  ComboBox4.setBounds(20, 30, 115, 21);
  GroupBox7.setBounds(2, 56, 133, 58);
  RadioButton6.setBounds(10, 16, 110, 17);
  RadioButton7.setBounds(10, 35, 110, 17);
  RadioButton6.setChecked(true);
  GroupBox4.setBounds(2, 118, 133, 94);
  Button6.setBounds(8, 14, 117, 25);
  Button6.setEnabled(false);
  layoutPortrait(Chart3, Label22, Label23, Chart10, Label34, Label35, GroupBox11);

  // "5 Schedules": pickers and run controls on the left strip, five stacked charts.
  ComboBox* pickers[] = {&ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
  for (int k = 0; k < 5; ++k) pickers[k]->setBounds(2, 4 + 25 * k, 133, 21);
  GroupBox8.setBounds(2, 130, 133, 78);
  RadioButton8.setBounds(10, 16, 110, 17);
  RadioButton9.setBounds(10, 35, 110, 17);
  RadioButton10.setBounds(10, 54, 110, 17);
  RadioButton9.setChecked(true);
  GroupBox9.setBounds(2, 212, 133, 94);
  Button9.setBounds(8, 14, 117, 25);
  Button9.setEnabled(false);
  Label20.setBounds(4, 312, 133, 24);
  Label20.setFontPixels(19);
  Chart* five[] = {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8};
  for (int k = 0; k < 5; ++k) five[k]->setBounds(st_.FiveChartsLeft, 0, 722, 125);
  Label* fiveLabels[] = {&Label6, &Label7, &Label24, &Label25, &Label26,
                         &Label27, &Label28, &Label29, &Label30, &Label31};
  for (Label* l : fiveLabels) l->setBounds(142, 0, 60, 14);
}

void TForm1::wireHandlers() {
  ExitAction.onExecute = [this] { ExitActionExecute(); };
  mwaction.onExecute = [this] { mwactionExecute(); };
  OpenAction.onExecute = [this] { OpenActionExecute(); };

  consGraph.onClick = [this] { consGraphClick(); };
  RadioButton1.onClick = [this] { RadioButton1Click(); };
  RadioButton2.onClick = [this] { RadioButton2Click(); };
  RadioButton3.onClick = [this] { RadioButton3Click(); };
  CheckBox1.onClick = [this] { CheckBox1Click(); };
  Timer1.onTimer = [this] { Timer1Timer(); };
  SSAction.onExecute = [this] { SSActionExecute(); };
  AbortAction.onExecute = [this] { AbortActionExecute(); };
  ClearAction.onExecute = [this] { ClearActionExecute(); };
  TrackBar1.onChange = [this] { TrackBar1Change(); };
  UpDown2.onMouseDown = [this] { UpDown2MouseDown(); };
  // The degree label follows the position however it changes (keys, wheel, program).
  UpDown2.onChangePosition = [this] { UpDown2MouseDown(); };
  UndoAction.onExecute = [this] { UndoActionExecute(); };
  RedoAction.onExecute = [this] { RedoActionExecute(); };
  Chart1.onZoom = [this] { Chart1Zoom(); };
  Chart1.onUndoZoom = [this] { Chart1UndoZoom(); };
}

}  // namespace kaldren
