#include "qt/chart_binder.h"

#include <qwt_plot.h>

// A bare plot until the full chart binding lands.
QWidget* bindChart(kaldren::ui::Chart& chart, QWidget* parent) {
  auto* plot = new QwtPlot(parent);
  plot->setObjectName(QString::fromStdString(chart.name()));
  plot->setAxisScale(QwtPlot::yLeft, chart.leftAxis().min, chart.leftAxis().max);
  plot->setAxisScale(QwtPlot::xBottom, chart.bottomAxis().min, chart.bottomAxis().max);
  return plot;
}
