// The "5 Schedules" page's controls: their look, their places, their handlers; what the
// window asks of every page.
#include "pages/five_schedules_page.h"

#include <algorithm>
#include <string>

namespace kaldren {

using namespace model;

FiveSchedulesPage::FiveSchedulesPage(Workspace& work, PageControl& pages, Form& window)
    : ChartPage(work),
      TabSheet5(&pages, "TabSheet5", "5 Schedules"),
      Timer4(&window, "Timer4"),
      Timer5(&window, "Timer5") {
  configure();
  layout();
  wire();
}

void FiveSchedulesPage::configure() {
  const Color six[] = {colors::Red,   colors::Orange, colors::Green,
                       colors::Black, colors::Blue,   colors::Fuchsia};
  const auto five = charts();
  for (int k = 0; k < kFiveCharts; ++k) {
    Chart& c = *five[k];
    Axis left;
    left.min = -1.02;
    left.max = 1.02;
    left.labels = false;
    left.italicLabels = false;
    left.grid = true;
    left.gridDashed = true;
    left.gridColor = colors::GridGray;
    c.setLeftAxis(left);
    designLeft_ = left;
    Axis bottom;
    bottom.labels = false;
    bottom.grid = false;  // shown by the first Construct
    bottom.gridDashed = true;
    bottom.gridColor = colors::GridGray;
    c.setBottomAxis(bottom);
    // Chart k draws only into series k, so each chart has a colour of its own.
    for (int s = 0; s < 6; ++s) c.addSeries("LineSeries" + std::to_string(2 + 6 * k + s), six[s]);
    // Zoomed and panned along the time axis, all five together.
    c.setAllowZoom(true);
    c.setAllowPan(true);
    c.setWheelZoomHorizontal(true);
    stack.add(c);
  }
  // The charts share their time axis: one pair of cursors runs through all five.
  for (Chart* c : five) cursors_.attach(*c);
  RadioButton9.setChecked(true);
  Button9.setEnabled(false);
  Button10.setEnabled(false);
  Button11.setEnabled(false);
  Label20.setFontPixels(19);
  // A long table's times have more digits than the panel holds at that height.
  Label20.setTextFit(TextFit::Shrink);
}

// Pickers and run controls on the left strip, the five stacked charts right of them.
void FiveSchedulesPage::layout() {
  const auto boxes = pickers();
  for (int k = 0; k < kFiveCharts; ++k) boxes[k]->setBounds(2, 4 + 25 * k, 133, 21);
  GroupBox8.setBounds(2, 130, 133, 78);
  RadioButton8.setBounds(10, 16, 110, 17);
  RadioButton9.setBounds(10, 35, 110, 17);
  RadioButton10.setBounds(10, 54, 110, 17);
  GroupBox9.setBounds(2, 212, 133, 158);
  Button9.setBounds(8, 14, 117, 25);
  Button11.setBounds(8, 42, 56, 22);
  Button10.setBounds(68, 42, 57, 22);
  Label17.setBounds(8, 72, 76, 13);
  // Room for "10" clear of the up-down.
  Label19.setBounds(89, 72, 16, 13);
  UpDown4.setBounds(108, 68, 17, 21);
  Label18.setBounds(8, 94, 80, 13);
  // "100 ms/p" whole inside the group's frame.
  TrackBar4.setBounds(2, 108, 72, 26);
  Label21.setBounds(76, 114, 54, 13);
  ProgressBar4.setBounds(8, 138, 117, 12);
  placePointsPerTick(PointsLabel, PointsPerTick, 155);
  Label20.setBounds(4, 376, 133, 24);
  LeftOutLabel.setBounds(4, 404, 133, 224);
  LeftOutLabel.setVisible(false);
  const int left = st().FiveChartsLeft;
  for (Chart* c : charts()) c->setBounds(left, 0, 722, 125);
  // The 62 pixels left of the charts at 204: a title is cut with "…", a maximum loses
  // decimals, never its exponent; the tips and the information message hold them whole.
  for (Label* l : titleLabels()) {
    l->setBounds(142, 0, 62, 14);
    l->setTextFit(TextFit::Title);
  }
  for (Label* l : maximumLabels()) {
    l->setBounds(142, 25, 62, 14);
    l->setTextFit(TextFit::Number);
  }
}

void FiveSchedulesPage::wire() {
  Button9.onClick = [this] { Button9Click(); };
  Button10.onClick = [this] { Button10Click(); };
  Button11.onClick = [this] { Button11Click(); };
  Timer4.onTimer = [this] { Timer4Timer(); };
  Timer5.onTimer = [this] { Timer5Timer(); };
  RadioButton8.onClick = [this] { RadioButton8Click(); };
  RadioButton9.onClick = [this] { RadioButton9Click(); };
  RadioButton10.onClick = [this] { RadioButton10Click(); };
  TrackBar4.onChange = [this] { TrackBar4Change(); };
  UpDown4.onMouseDown = [this] { UpDown4MouseDown(); };
  // The degree label follows the position however it changes (keys, wheel, program).
  UpDown4.onChangePosition = [this] { UpDown4MouseDown(); };
  const auto titles = titleLabels();
  const auto maxima = maximumLabels();
  for (int k = 0; k < kFiveCharts; ++k) {
    titles[k]->onClick = [this, k] { showInfo(k); };
    maxima[k]->onClick = [this, k] { showInfo(k); };
  }
  LeftOutLabel.onClick = [this] {
    if (!LeftOutLabel.caption().empty())
      work_.services().messages->showInfo(LeftOutLabel.caption());
  };
}

void FiveSchedulesPage::dataOpened(bool tableRead) {
  ChartPage::dataOpened(tableRead);
  followTable();
}

void FiveSchedulesPage::followTable() {
  const bool on = work_.longTable() != nullptr;
  if (on == pointsShown_) return;
  pointsShown_ = on;
  PointsLabel.setVisible(on);
  PointsPerTick.setVisible(on);
  // A row more in the group; the time and the left-out line move down by it.
  const int room = on ? 24 : -24;
  GroupBox9.setHeight(GroupBox9.height() + room);
  Label20.setTop(Label20.top() + room);
  LeftOutLabel.setTop(LeftOutLabel.top() + room);
}

int FiveSchedulesPage::pointsPerTick() const {
  return static_cast<int>(chosenPointsPerTick(PointsPerTick, pointsShown_));
}

Smoothing FiveSchedulesPage::chosenSmoothing() const {
  if (RadioButton8.checked()) return Smoothing::No;
  if (RadioButton10.checked()) return Smoothing::Spline;
  return Smoothing::Lsm;
}

void FiveSchedulesPage::RadioButton8Click() {
  UpDown4.setEnabled(false);
  Label17.setFontColor(colors::Gray);
  Label19.setFontColor(colors::Gray);
}

void FiveSchedulesPage::RadioButton9Click() {
  UpDown4.setEnabled(true);
  Label17.setFontColor(colors::Black);
  Label19.setFontColor(colors::Black);
}

void FiveSchedulesPage::RadioButton10Click() {
  UpDown4.setEnabled(false);
  Label17.setFontColor(colors::Gray);
  Label19.setFontColor(colors::Gray);
}

void FiveSchedulesPage::TrackBar4Change() {
  Timer4.setInterval(TrackBar4.position());
  Timer5.setInterval(TrackBar4.position());
  Label21.setCaption(std::to_string(TrackBar4.position()) + " ms/p");
}

void FiveSchedulesPage::UpDown4MouseDown() {
  Label19.setCaption(std::to_string(UpDown4.position()));
}

void FiveSchedulesPage::showInfo(int k) {
  const Shown& shown = shown_[static_cast<size_t>(k)];
  std::string text = fiveInfoMessage(shown.title, maximumLabels()[k]->caption());
  if (!shown.leftOut.empty()) text += "\n\r" + shown.leftOut;
  work_.services().messages->showInfo(text);
}

void FiveSchedulesPage::setChartsLeft(int left) {
  st().FiveChartsLeft = left;
  for (Chart* c : charts()) c->setLeft(left);
  resize();
}

void FiveSchedulesPage::setTimeLabelVisible(bool on) { Label20.setVisible(on); }

void FiveSchedulesPage::setLineWidth(int width) {
  for (int k = 0; k < kFiveCharts; ++k) drawnSeries(k).setPenWidth(width);
}

void FiveSchedulesPage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, Caption::Animate, Label18);
  captionFrom(lines, Caption::Construct, Button9);
  captionFrom(lines, Caption::Smoothing, GroupBox8);
  captionFrom(lines, Caption::Abort, Button11);
  captionFrom(lines, Caption::Stop, Button10);
  captionFrom(lines, Caption::Lsm, RadioButton9);
  captionFrom(lines, Caption::FiveSchedules, TabSheet5);
  captionFrom(lines, Caption::Spline, RadioButton10);
  captionFrom(lines, Caption::No, RadioButton8);
  captionFrom(lines, Caption::LsmDegree, Label17);
  PointsLabel.setCaption(addedCaption(lines, Caption::PointsPerTick));
  cursorReadings_.setCaptions(lines);
}

// Five equal charts over the page's height, each with its title and maximum beside it.
void FiveSchedulesPage::resize() {
  const int left = st().FiveChartsLeft;
  const int fw = TabSheet5.width() - left;
  const int fh = TabSheet5.height() / 5;
  const auto five = charts();
  const auto titles = titleLabels();
  const auto maxima = maximumLabels();
  for (int k = 0; k < kFiveCharts; ++k) {
    const int top = k == 0 ? Chart4.top() : k * fh + (k - 1);
    // The one-pixel steps between the charts would push the last one up to 3 pixels
    // past the page's bottom, cutting off its frame.
    const int h = std::max(0, std::min(fh, TabSheet5.height() - top));
    five[k]->setBounds(left, top, fw, h);
    titles[k]->setTop(top);
    maxima[k]->setTop(top + 25);
  }
}

}  // namespace kaldren
