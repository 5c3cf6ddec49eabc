#pragma once
// Charts stacked over one time axis. A horizontal zoom or pan of one of them shows the
// same stretch of the horizontal axis on all; each keeps its own vertical range, and a
// zoom changes no vertical range. Taking the zoom back on one takes it back on all.
#include <vector>

#include "model/chart.h"
#include "model/signal.h"

namespace kaldren::model {

class ChartLink {
 public:
  // The charts, top to bottom; each at most once.
  void add(Chart& chart);
  const std::vector<Chart*>& charts() const { return charts_; }
  bool contains(const Chart& chart) const;

  // Whether the charts show a stretch of their own (zoomed or panned), and which.
  bool zoomed() const { return zoomed_; }
  double min() const { return min_; }
  double max() const { return max_; }

  // The binding reports that the user zoomed or panned `from` horizontally to
  // [min, max], which `from` shows already; the others follow, and each chart's zoom
  // event runs. A chart that is not linked, or an empty stretch, changes nothing.
  void userMoved(Chart& from, double min, double max);
  // The user took back the zoom of `from` (its binding shows its own range again): the
  // others take theirs back too, through Chart::undoZoom.
  void userUndo(Chart& from);
  // The program's own way back: every chart shows its own range again.
  void undoZoom();

  // The stretch changed; `from` is the chart that already shows it (none: every chart
  // is to show it).
  Signal<Chart*> viewChanged;

 private:
  std::vector<Chart*> charts_;
  bool zoomed_ = false;
  double min_ = 0, max_ = 0;
};

}  // namespace kaldren::model
