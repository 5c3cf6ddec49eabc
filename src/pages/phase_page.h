#pragma once
// The "Phase portrait" page: a column's smoothed values against their derivative,
// smoothed by least squares or a spline, drawn at once or animated by Timer2, with the
// two coordinates over time in the companion chart Chart9.
#include <string>
#include <vector>

#include "analysis/column_samples.h"
#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/portrait_page.h"

namespace kaldren {

class PhasePage final : public PortraitPage {
 public:
  PhasePage(Workspace& work, model::PageControl& pages, model::Form& window);

  model::Page TabSheet3;
  model::ComboBox ComboBox2{&TabSheet3, "ComboBox2"};
  model::GroupBox GroupBox6{&TabSheet3, "GroupBox6", "Smoothing"};
  model::RadioButton RadioButton4{&GroupBox6, "RadioButton4", "LSM"};
  model::RadioButton RadioButton5{&GroupBox6, "RadioButton5", "Spline"};
  model::GroupBox GroupBox1{&TabSheet3, "GroupBox1"};
  model::Button Button5{&GroupBox1, "Button5", "Construct"};
  model::Label Label3{&GroupBox1, "Label3", "LSM degree"};
  model::Label Label13{&GroupBox1, "Label13", "7"};
  model::UpDown UpDown3{&GroupBox1, "UpDown3", 1, 10, 7};
  model::CheckBox CheckBox2{&GroupBox1, "CheckBox2", "Animate:"};
  model::TrackBar TrackBar2{&GroupBox1, "TrackBar2", 1, 100, 50};
  model::Label Label14{&GroupBox1, "Label14", "50 ms/p"};
  model::Button Button3{&GroupBox1, "Button3", "Stop"};
  model::Button Button4{&GroupBox1, "Button4", "Abort"};
  model::ProgressBar ProgressBar2{&GroupBox1, "ProgressBar2"};
  // Under the progress while a long table is loaded: how many points a tick draws.
  model::Label PointsLabel{&GroupBox1, "PointsLabel2",
                           std::string(english(Caption::PointsPerTick))};
  model::ComboBox PointsPerTick{&GroupBox1, "PointsPerTick2"};
  model::Chart Chart2{&TabSheet3, "Chart2"};
  model::LineSeries& Series6;
  model::Label Label1{&Chart2, "Label1"};
  model::Label Label2{&Chart2, "Label2"};
  model::Chart Chart9{&TabSheet3, "Chart9"};
  model::LineSeries& LineSeries32;
  model::LineSeries& LineSeries36;
  model::Label Label32{&TabSheet3, "Label32"};
  model::Label Label33{&TabSheet3, "Label33"};
  model::GroupBox GroupBox10{&TabSheet3, "GroupBox10", "Properties"};
  model::CheckBox CheckBox4{&GroupBox10, "CheckBox4", "Fat portait"};
  model::CheckBox CheckBox6{&GroupBox10, "CheckBox6", "Fat red schedule"};
  model::CheckBox CheckBox7{&GroupBox10, "CheckBox7", "Fat blue schedule"};
  model::Timer Timer2;
  // The trail of the path's newest points (see PortraitPage::trailLength).
  model::CheckBox trailBox{&TabSheet3, "TrailBox2"};
  model::SpinEdit trailPoints{&TabSheet3, "TrailPoints2", 0, 65535, kDefaultTrail};
  model::Label trailUnit{&TabSheet3, "TrailUnit2"};
  model::Label leftOutLabel{&TabSheet3, "LeftOut2"};

  void Button5Click();
  void Timer2Timer();
  void Button3Click();
  void Button4Click();
  // New data or a project was opened: the portrait and its axis captions go (the
  // companion chart stays until the next Construct).
  void ClearC2C3();

  void clearPage() override { ClearC2C3(); }
  std::vector<model::ComboBox*> columnPickers() override { return {&ComboBox2}; }
  Output output() const override {
    return {.savesPicture = true,
            .pictureSuffix = "-Phase portait",
            .prints = true,
            .printMarginPercent = 0};
  }
  // Three records when a portrait is on the chart: column, smoothing (1 LSM, 2 Spline),
  // degree; none otherwise. A replay of none (or of a negative column) selects item 1
  // and draws nothing.
  std::vector<std::string> record() const override;
  void replay(const std::vector<std::string>& records) override;
  void setCaptions(const std::vector<std::string>& lines) override;

 protected:
  void setBuilt(bool on) override { st().PhaseBuilt = on; }

 private:
  void constructPortrait(const ColumnSamples& column);
  void constructShort(const ColumnSamples& column, PortraitSmoothing s);
  void constructLong(const ColumnSamples& column, PortraitSmoothing s);
  std::string captionPortrait(const std::string& title, double max, PortraitSmoothing s);

  // The fit of the portrait drawn last (only that of its smoothing is filled): a run
  // draws it point by point.
  LsmFit lsmFit_;
  SplineFit splineFit_;
};

}  // namespace kaldren
