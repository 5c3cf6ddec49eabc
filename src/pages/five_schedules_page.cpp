#include "pages/five_schedules_page.h"

#include <string>

namespace kaldren {

using namespace model;

FiveSchedulesPage::FiveSchedulesPage(Workspace& work, PageControl& pages, Form& window)
    : ComingPage(work),
      TabSheet5(&pages, "TabSheet5", "5 Schedules"),
      Timer4(&window, "Timer4"),
      Timer5(&window, "Timer5") {
  const Color six[] = {colors::Red,   colors::Orange, colors::Green,
                       colors::Black, colors::Blue,   colors::Fuchsia};
  const auto five = charts();
  for (int k = 0; k < 5; ++k) {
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
    Axis bottom;
    bottom.labels = false;
    bottom.grid = false;  // shown by the first Construct
    bottom.gridDashed = true;
    bottom.gridColor = colors::GridGray;
    c.setBottomAxis(bottom);
    for (int s = 0; s < 6; ++s) c.addSeries("LineSeries" + std::to_string(2 + 6 * k + s), six[s]);
  }

  // Pickers and run controls on the left strip, the five stacked charts right of them.
  const auto boxes = pickers();
  for (int k = 0; k < 5; ++k) boxes[k]->setBounds(2, 4 + 25 * k, 133, 21);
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
  const int left = work_.state().FiveChartsLeft;
  for (Chart* c : five) c->setBounds(left, 0, 722, 125);
  for (Label* l : {&Label6, &Label7, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29,
                   &Label30, &Label31})
    l->setBounds(142, 0, 60, 14);
  Button9.onClick = [this] { Button9Click(); };
}

void FiveSchedulesPage::Button9Click() { notBuiltYet("The five schedules"); }

void FiveSchedulesPage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, 4, Button9);
  captionFrom(lines, 5, GroupBox8);
  captionFrom(lines, 13, RadioButton9);
  captionFrom(lines, 14, TabSheet5);
  captionFrom(lines, 15, RadioButton10);
  captionFrom(lines, 16, RadioButton8);
}

// Five equal charts over the page's height, each with its title and maximum beside it.
void FiveSchedulesPage::resize() {
  const int left = work_.state().FiveChartsLeft;
  const int fw = TabSheet5.width() - left;
  const int fh = TabSheet5.height() / 5;
  const auto five = charts();
  Label* titles[] = {&Label6, &Label24, &Label26, &Label28, &Label30};
  Label* maxima[] = {&Label7, &Label25, &Label27, &Label29, &Label31};
  for (int k = 0; k < 5; ++k) {
    const int top = k == 0 ? Chart4.top() : k * fh + (k - 1);
    five[k]->setBounds(left, top, fw, fh);
    titles[k]->setTop(top);
    maxima[k]->setTop(top + 25);
  }
}

}  // namespace kaldren
