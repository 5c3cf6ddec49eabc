#pragma once
// The "Pseudo-phase portait" page: one column (ComboBox3) against another (ComboBox4),
// both smoothed, with the two coordinates over time in the companion chart Chart10.
#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/coming_page.h"

namespace kaldren {

class PseudoPhasePage final : public ComingPage {
 public:
  PseudoPhasePage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet4;
  model::Label Label9{&TabSheet4, "Label9", "X - "};
  model::Label Label10{&TabSheet4, "Label10", "Y - "};
  model::ComboBox ComboBox3{&TabSheet4, "ComboBox3"};
  model::ComboBox ComboBox4{&TabSheet4, "ComboBox4"};
  model::GroupBox GroupBox7{&TabSheet4, "GroupBox7", "Smoothing"};
  model::RadioButton RadioButton6{&GroupBox7, "RadioButton6", "LSM"};
  model::RadioButton RadioButton7{&GroupBox7, "RadioButton7", "Spline"};
  model::GroupBox GroupBox4{&TabSheet4, "GroupBox4"};
  model::Button Button6{&GroupBox4, "Button6", "Construct"};
  model::Chart Chart3{&TabSheet4, "Chart3"};
  model::Label Label22{&Chart3, "Label22"};
  model::Label Label23{&Chart3, "Label23"};
  model::Chart Chart10{&TabSheet4, "Chart10"};
  model::Label Label34{&TabSheet4, "Label34"};
  model::Label Label35{&TabSheet4, "Label35"};
  model::GroupBox GroupBox11{&TabSheet4, "GroupBox11", "Properties"};
  model::Timer Timer3;

  void Button6Click();

  model::Page& sheet() override { return TabSheet4; }
  model::Control& constructButton() override { return Button6; }
  void clearPage() override;
  // The project's lines of this portrait: column X, column Y, smoothing (1 LSM, 2 Spline),
  // degree. A negative column (or no record) selects item 1 and builds nothing.
  void replay(const std::vector<std::string>& records) override;
  model::Chart& mainChart() override { return Chart3; }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;
};

}  // namespace kaldren
