#include "pages/phase_page.h"

#include "data/number_text.h"

namespace kaldren {

using namespace model;

PhasePage::PhasePage(Workspace& work, PageControl& pages, Form& window)
    : ComingPage(work),
      TabSheet3(&pages, "TabSheet3", "Phase portrait"),
      Timer2(&window, "Timer2") {
  configurePortrait(Chart2, colors::Maroon, "Series6");
  configureCompanion(Chart9, "LineSeries32", "LineSeries36");
  ComboBox2.setBounds(2, 4, 133, 21);
  GroupBox6.setBounds(2, 30, 133, 58);
  RadioButton4.setBounds(10, 16, 110, 17);
  RadioButton5.setBounds(10, 35, 110, 17);
  RadioButton4.setChecked(true);
  GroupBox1.setBounds(2, 92, 133, 94);
  Button5.setBounds(8, 14, 117, 25);
  Button5.setEnabled(false);
  layoutPortrait(Chart2, Label1, Label2, Chart9, Label32, Label33, GroupBox10);
  Button5.onClick = [this] { Button5Click(); };
}

void PhasePage::Button5Click() { notBuiltYet("The phase portrait"); }

void PhasePage::replay(const std::vector<std::string>& records) {
  const int column = records.size() >= 3 ? strToInt(records[0]) : -1;
  if (column < 0) {
    ComboBox2.setItemIndex(1);
    return;
  }
  ComboBox2.setItemIndex(column);
  const int smoothing = strToInt(records[1]);
  if (smoothing == 1) RadioButton4.setChecked(true);
  if (smoothing == 2) RadioButton5.setChecked(true);
  Button5Click();
}

// The portrait and its axis captions go with the data they were drawn from.
void PhasePage::clearPage() {
  Chart2.seriesAt(0).clear();
  Label1.setCaption("");
  Label2.setCaption("");
}

void PhasePage::setCaptions(const std::vector<std::string>& lines) {
  captionFrom(lines, 4, Button5);
  captionFrom(lines, 5, GroupBox6);
  captionFrom(lines, 13, RadioButton4);
  captionFrom(lines, 15, RadioButton5);
  captionFrom(lines, 24, TabSheet3);
}

void PhasePage::resize() {
  resizePortrait(TabSheet3, Chart2, Chart9, Label32, Label33, GroupBox10, Label1, Label2);
}

}  // namespace kaldren
