// The "Schedule" chart's axes when its curves lie on the table's own times or the user
// asked for values on the axes: the bottom axis over the curves' time, labelled, still
// drawn through the middle; a value axis on the right for one curve.
#include <algorithm>
#include <cmath>

#include "analysis/curve_time.h"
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
  // The first and last x of each curve on the table's time.
  std::vector<TimeSpan> spans;
  bool timed = false;
  for (size_t k = 0; k < curves && k < shown_.size(); ++k) {
    if (!shown_[k].timed) continue;
    timed = true;
    // A run's curve spans its own time from the start, not the part drawn so far.
    const LineSeries& s = Chart1.seriesAt(k);
    if (run_.active && k + 1 == curves) {
      if (s.sampled())
        spans.push_back({longFirstX_, longLastX_});
      else if (!xs_.empty())
        spans.push_back({xs_.front(), xs_.back()});
    } else if (s.count() > 0) {
      spans.push_back({s.pointX(0), s.pointX(s.count() - 1)});
    }
  }
  const char decSep = work_.context().decimalSeparator;
  if (timed) {
    size_t last = 0;
    for (size_t k = 0; k < curves; ++k)
      if (shown_[k].timed) last = k;
    TimeSpan span = spans.empty() ? TimeSpan{} : spans.front();
    for (const TimeSpan& t : spans) {
      span.first = std::min(span.first, t.first);
      span.last = std::max(span.last, t.last);
    }
    Axis bottom = timeAxis(Chart1.bottomAxis(), span, shown_[last].clock, decSep);
    Chart1.setBottomAxis(bottom);
    bottomTimed_ = true;
  } else if (bottomTimed_) {
    Axis bottom = designBottom_;
    bottom.visible = Chart1.bottomAxis().visible;
    Chart1.setBottomAxis(bottom);
    bottomTimed_ = false;
  }

  Axis& right = Chart1.rightAxis();
  const bool wanted = curves > 0 && (valueAxes_ || timed);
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
