#pragma once
// The "Pseudo-phase portait" page: one column (ComboBox3) against another (ComboBox4),
// both smoothed, with the two coordinates over time in the companion chart Chart10.
#include <functional>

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
  model::CheckBox CheckBox8{&GroupBox11, "CheckBox8", "Fat portait"};
  model::Timer Timer3;

  void Button6Click();

  // "Fat portait": the options dialog's line type of this portrait follows it (and
  // sets it back), through the window.
  void CheckBox8Click();
  std::function<void(bool fat)> onFatPortraitChanged;

  model::Page& sheet() override { return TabSheet4; }
  model::Control& constructButton() override { return Button6; }
  void clearPage() override;
  model::Chart& mainChart() override { return Chart3; }
  void setCaptions(const std::vector<std::string>& lines) override;
  void resize() override;
};

}  // namespace kaldren
