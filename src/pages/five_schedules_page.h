#pragma once
// The "5 Schedules" page: up to five columns (ComboBox5 .. ComboBox9, each with an empty
// item first), each in its own chart of the stack, drawn together.
#include <array>

#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/coming_page.h"

namespace kaldren {

class FiveSchedulesPage final : public ComingPage {
 public:
  FiveSchedulesPage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet5;
  model::ComboBox ComboBox5{&TabSheet5, "ComboBox5"};
  model::ComboBox ComboBox6{&TabSheet5, "ComboBox6"};
  model::ComboBox ComboBox7{&TabSheet5, "ComboBox7"};
  model::ComboBox ComboBox8{&TabSheet5, "ComboBox8"};
  model::ComboBox ComboBox9{&TabSheet5, "ComboBox9"};
  model::GroupBox GroupBox8{&TabSheet5, "GroupBox8", "Smoothing"};
  model::RadioButton RadioButton8{&GroupBox8, "RadioButton8", "No"};
  model::RadioButton RadioButton9{&GroupBox8, "RadioButton9", "LSM"};
  model::RadioButton RadioButton10{&GroupBox8, "RadioButton10", "Spline"};
  model::GroupBox GroupBox9{&TabSheet5, "GroupBox9"};
  model::Button Button9{&GroupBox9, "Button9", "Construct"};
  model::Chart Chart4{&TabSheet5, "Chart4"};
  model::Chart Chart5{&TabSheet5, "Chart5"};
  model::Chart Chart6{&TabSheet5, "Chart6"};
  model::Chart Chart7{&TabSheet5, "Chart7"};
  model::Chart Chart8{&TabSheet5, "Chart8"};
  model::Label Label6{&TabSheet5, "Label6"}, Label7{&TabSheet5, "Label7"};
  model::Label Label24{&TabSheet5, "Label24"}, Label25{&TabSheet5, "Label25"};
  model::Label Label26{&TabSheet5, "Label26"}, Label27{&TabSheet5, "Label27"};
  model::Label Label28{&TabSheet5, "Label28"}, Label29{&TabSheet5, "Label29"};
  model::Label Label30{&TabSheet5, "Label30"}, Label31{&TabSheet5, "Label31"};
  model::Label Label20{&TabSheet5, "Label20", "T= 0 s."};
  model::Timer Timer4;
  model::Timer Timer5;

  void Button9Click();

  // The five charts top to bottom; each one's title and maximum labels.
  std::array<model::Chart*, 5> charts() { return {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8}; }
  std::array<model::ComboBox*, 5> pickers() {
    return {&ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
  }

  model::Page& sheet() override { return TabSheet5; }
  model::Control& constructButton() override { return Button9; }
  void clearPage() override {}  // the charts keep what they show until the next Construct
  model::Chart& mainChart() override { return Chart4; }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;
};

}  // namespace kaldren
