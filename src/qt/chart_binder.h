#pragma once
// Mirrors a model chart in a QwtPlot.
#include <QWidget>

#include "ui/chart.h"

// Creates the plot widget for `chart` as a child of `parent` and keeps it in step with
// the model; the plot owns its helpers.
QWidget* bindChart(kaldren::ui::Chart& chart, QWidget* parent);
