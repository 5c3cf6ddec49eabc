#include "pages/pseudo_phase_page.h"

#include "data/number_text.h"

namespace kaldren {

using namespace model;

PseudoPhasePage::PseudoPhasePage(Workspace& work, PageControl& pages, Form& window)
    : ComingPage(work),
      TabSheet4(&pages, "TabSheet4", "Pseudo-phase portait"),
      Timer3(&window, "Timer3") {
  configurePortrait(Chart3, colors::DarkRed, "LineSeries1");
  configureCompanion(Chart10, "LineSeries33", "LineSeries34");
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
  Button6.onClick = [this] { Button6Click(); };
}

void PseudoPhasePage::Button6Click() { notBuiltYet("The pseudo-phase portrait"); }

void PseudoPhasePage::replay(const std::vector<std::string>& records) {
  const bool complete = records.size() >= 4;
  const int x = complete ? strToInt(records[0]) : -1;
  const int y = complete ? strToInt(records[1]) : -1;
  if (x < 0 || y < 0) {
    ComboBox3.setItemIndex(1);
    ComboBox4.setItemIndex(1);
    return;
  }
  ComboBox3.setItemIndex(x);
  ComboBox4.setItemIndex(y);
  const int smoothing = strToInt(records[2]);
  if (smoothing == 1) RadioButton6.setChecked(true);
  if (smoothing == 2) RadioButton7.setChecked(true);
  Button6Click();
}

// The portrait goes with the data it was drawn from; its axis captions are the pickers'.
void PseudoPhasePage::clearPage() { Chart3.seriesAt(0).clear(); }

void PseudoPhasePage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, 4, Button6);
  captionFrom(lines, 5, GroupBox7);
  captionFrom(lines, 13, RadioButton6);
  captionFrom(lines, 15, RadioButton7);
  captionFrom(lines, 30, TabSheet4);
}

void PseudoPhasePage::resize() {
  resizePortrait(TabSheet4, Chart3, Chart10, Label34, Label35, GroupBox11, Label22, Label23);
}

}  // namespace kaldren
