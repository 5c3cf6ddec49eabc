#include "pages/schedule_chart.h"

namespace kaldren {

using namespace model;

Axis valueAxis() {
  Axis left;
  left.min = -1.01;
  left.max = 1.01;
  left.labels = true;
  left.italicLabels = true;
  left.grid = true;
  left.gridDashed = true;
  left.gridColor = colors::Gray;
  return left;
}

void configureScheduleChart(Chart& chart) {
  chart.setLeftAxis(valueAxis());

  // No labels, drawn across the middle of the plot: the line y = 0.
  Axis bottom;
  bottom.min = 0;
  bottom.max = 1;
  bottom.labels = false;
  bottom.ticks = false;
  bottom.grid = false;
  bottom.positionPercent = 50;
  chart.setBottomAxis(bottom);

  chart.setLegendVisible(true);
  chart.setAllowZoom(true);
  chart.setAllowPan(true);
  chart.setWheelZoomHorizontal(true);

  // The n-th curve goes into the n-th series of this list.
  chart.addSeries("Series1", colors::Red);
  chart.addSeries("Series7", colors::Orange);
  chart.addSeries("Series2", colors::Green);
  chart.addSeries("Series3", colors::Black);
  chart.addSeries("Series4", colors::Blue);
  chart.addSeries("Series5", colors::Fuchsia);
}

}  // namespace kaldren
