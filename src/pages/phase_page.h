#pragma once
// The "Phase portrait" page: a column against its derivative, smoothed by least squares
// or a spline, with the two coordinates over time in the companion chart Chart9.
#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/coming_page.h"

namespace kaldren {

class PhasePage final : public ComingPage {
 public:
  PhasePage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet3;
  model::ComboBox ComboBox2{&TabSheet3, "ComboBox2"};
  model::GroupBox GroupBox6{&TabSheet3, "GroupBox6", "Smoothing"};
  model::RadioButton RadioButton4{&GroupBox6, "RadioButton4", "LSM"};
  model::RadioButton RadioButton5{&GroupBox6, "RadioButton5", "Spline"};
  model::GroupBox GroupBox1{&TabSheet3, "GroupBox1"};
  model::Button Button5{&GroupBox1, "Button5", "Construct"};
  model::Chart Chart2{&TabSheet3, "Chart2"};
  model::Label Label1{&Chart2, "Label1"};
  model::Label Label2{&Chart2, "Label2"};
  model::Chart Chart9{&TabSheet3, "Chart9"};
  model::Label Label32{&TabSheet3, "Label32"};
  model::Label Label33{&TabSheet3, "Label33"};
  model::GroupBox GroupBox10{&TabSheet3, "GroupBox10", "Properties"};
  model::Timer Timer2;

  void Button5Click();

  model::Page& sheet() override { return TabSheet3; }
  model::Control& constructButton() override { return Button5; }
  void clearPage() override;
  // The project's lines of this portrait: column, smoothing (1 LSM, 2 Spline),
  // degree. A negative column (or no record) selects item 1 and builds nothing.
  void replay(const std::vector<std::string>& records) override;
  model::Chart& mainChart() override { return Chart2; }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;
};

}  // namespace kaldren
