// The "Schedule" chart's axes when its curves lie on the table's own times or the user
// asked for values on the axes: the bottom axis over the curves' time, labelled, still
// drawn through the middle; a value axis on the right for one curve.
#include <cmath>

#include "numeric/number_format.h"
#include "pages/schedule_page.h"
#include "pages/time_axis.h"

namespace kaldren {

using namespace model;

double SchedulePage::pointX(int i, int n) const {
  if (!xs_.empty() && i >= 0 && static_cast<size_t>(i) < xs_.size())
    return xs_[static_cast<size_t>(i)];
  return schedulePointX(i, n);
}

void SchedulePage::Chart1LegendPick(size_t index) {
  picked_ = index;
  showAxes();
}

void SchedulePage::setValueAxes(bool on) {
  valueAxes_ = on;
  cursorReadings_.setStatisticsShown(on);
  showAxes();
}

void SchedulePage::showAxes() {
  // The curves on the chart, the one a run is drawing included.
  const size_t curves = static_cast<size_t>(st().SeriesOnSchedule) + (run_.active ? 1 : 0);
  std::vector<const std::vector<double>*> timed;
  for (size_t k = 0; k < curves && k < shown_.size(); ++k) {
    if (!shown_[k].timed) continue;
    // A run's curve spans its own time from the start, not the part drawn so far.
    timed.push_back(run_.active && k + 1 == curves ? &xs_ : &Chart1.seriesAt(k).xs());
  }
  const char decSep = work_.context().decimalSeparator;
  if (!timed.empty()) {
    size_t last = 0;
    for (size_t k = 0; k < curves; ++k)
      if (shown_[k].timed) last = k;
    Axis bottom = timeAxis(Chart1.bottomAxis(), spanOf(timed), shown_[last].clock, decSep);
    Chart1.setBottomAxis(bottom);
    bottomTimed_ = true;
  } else if (bottomTimed_) {
    Axis bottom = designBottom_;
    bottom.visible = Chart1.bottomAxis().visible;
    Chart1.setBottomAxis(bottom);
    bottomTimed_ = false;
  }

  Axis& right = Chart1.rightAxis();
  const bool wanted = curves > 0 && (valueAxes_ || !timed.empty());
  if (!wanted) {
    if (!right.visible) return;
    right.visible = false;
    right.labelText = nullptr;
    right.labelScale = right.labelOffset = 0;
    right.title.clear();
    Chart1.axesChanged();
    return;
  }
  const size_t k = picked_ && *picked_ < curves ? *picked_ : curves - 1;
  const Shown& s = shown_[k];
  const Axis left = Chart1.leftAxis();
  // A point y was drawn as value / scale.
  right = valueAxis(right, 0, 1, 0, s.scale, decSep);
  right.visible = true;
  right.labels = true;
  right.ticks = true;
  right.grid = false;
  right.min = left.min;
  right.max = left.max;
  right.title = s.unit;
  Chart1.axesChanged();
}

}  // namespace kaldren
