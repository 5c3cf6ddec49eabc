#pragma once
// The "Pseudo-phase portait" page: one column (ComboBox3, X) against another
// (ComboBox4, Y), both smoothed the same way, drawn at once or animated by Timer3, with
// the two coordinates over time in the companion chart Chart10.
#include <string>
#include <vector>

#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/timer.h"
#include "pages/portrait_page.h"

namespace kaldren {

class PseudoPhasePage final : public PortraitPage {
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
  model::Label Label8{&GroupBox4, "Label8", "LSM degree"};
  model::Label Label15{&GroupBox4, "Label15", "7"};
  model::UpDown UpDown1{&GroupBox4, "UpDown1", 1, 10, 7};
  model::CheckBox CheckBox3{&GroupBox4, "CheckBox3", "Animate"};
  model::TrackBar TrackBar3{&GroupBox4, "TrackBar3", 1, 100, 50};
  model::Label Label16{&GroupBox4, "Label16", "50 ms/p"};
  model::Button Button8{&GroupBox4, "Button8", "Stop"};
  model::Button Button7{&GroupBox4, "Button7", "Abort"};
  model::ProgressBar ProgressBar3{&GroupBox4, "ProgressBar3"};
  // Under the progress while a long table is loaded: how many points a tick draws.
  model::Label PointsLabel{&GroupBox4, "PointsLabel3",
                           std::string(english(Caption::PointsPerTick))};
  model::ComboBox PointsPerTick{&GroupBox4, "PointsPerTick3"};
  model::Chart Chart3{&TabSheet4, "Chart3"};
  model::LineSeries& LineSeries1;
  model::Label Label22{&Chart3, "Label22"};
  model::Label Label23{&Chart3, "Label23"};
  model::Chart Chart10{&TabSheet4, "Chart10"};
  model::LineSeries& LineSeries33;
  model::LineSeries& LineSeries34;
  model::Label Label34{&TabSheet4, "Label34"};
  model::Label Label35{&TabSheet4, "Label35"};
  model::GroupBox GroupBox11{&TabSheet4, "GroupBox11", "Properties"};
  model::CheckBox CheckBox8{&GroupBox11, "CheckBox8", "Fat portait"};
  model::CheckBox CheckBox9{&GroupBox11, "CheckBox9", "Fat red schedule"};
  model::CheckBox CheckBox10{&GroupBox11, "CheckBox10", "Fat blue schedule"};
  model::Timer Timer3;
  // The trail of the path's newest points (see PortraitPage::trailLength).
  model::CheckBox trailBox{&TabSheet4, "TrailBox3"};
  model::SpinEdit trailPoints{&TabSheet4, "TrailPoints3", 0, 65535, kDefaultTrail};
  model::Label trailUnit{&TabSheet4, "TrailUnit3"};
  model::Label leftOutLabel{&TabSheet4, "LeftOut3"};

  void Button6Click();
  void Timer3Timer();
  void timerend2();
  void Button8Click();
  void Button7Click();

  // New data or a project was opened: the portrait and its axis captions go (the
  // companion chart stays until the next Construct).
  void clearPage() override;
  std::vector<model::ComboBox*> columnPickers() override { return {&ComboBox3, &ComboBox4}; }
  Output output() const override {
    return {.savesPicture = true,
            .pictureSuffix = "-Pseudo-phase portait",
            .prints = true,
            .printMarginPercent = 0};
  }
  // Four records when a portrait is on the chart: X column, Y column, smoothing (1 LSM,
  // 2 Spline), degree; none otherwise. A replay of none (or of a negative column)
  // selects item 1 of both pickers and draws nothing.
  std::vector<std::string> record() const override;
  void replay(const std::vector<std::string>& records) override;
  void setCaptions(const std::vector<std::string>& lines) override;

 protected:
  void setBuilt(bool on) override { st().PseudoBuilt = on; }

 private:
  void constructPortrait();
  void captionAxes(PortraitSmoothing s, const std::string& xLeftOut, const std::string& yLeftOut);
  // Extracts and smooths one column into an axis of the portrait; false (the user told)
  // when the column holds no number.
  // `leftOut`: what the column leaves out below an empty cell, if anything.
  bool smoothColumn(int column, PortraitAxis& axis, model::Label& caption, std::string& leftOut);

  // The two axes of the portrait drawn last: a run draws them point by point.
  PortraitAxis x_, y_;
};

}  // namespace kaldren
