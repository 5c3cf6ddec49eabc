#pragma once
// Chart1 of the "Schedule" page as the program sets it up: six series in list order and
// colour, the fixed value axis with its dashed grid, the centre line in place of the
// bottom axis, the legend, zoom and pan. The main window, the chart tests and the
// benchmarks all configure their chart here, so they draw the same chart.
#include "model/chart.h"

namespace kaldren {

// The value axis of the schedule and the portraits' lower charts: fixed at -1.01 .. 1.01,
// italic labels, a dashed grey grid.
model::Axis valueAxis();

// Configures `chart`, which holds no series yet, as the schedule chart.
void configureScheduleChart(model::Chart& chart);

}  // namespace kaldren
