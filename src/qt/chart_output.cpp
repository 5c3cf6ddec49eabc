#include "qt/chart_output.h"

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "base/error.h"
#include "data/file_write.h"
#include "qt/chart_binder.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

void paintChart(QwtPlot& plot, QPainter& painter, const QRectF& target) {
  // Points still waiting for the next frame belong to what the screen shows.
  if (auto* bound = qobject_cast<ChartPlot*>(&plot)) bound->replot();
  const QSize size = plot.size();
  if (size.isEmpty() || target.isEmpty()) return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / size.width(), target.height() / size.height());
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  QwtPlotRenderer renderer;
  renderer.render(&plot, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Captions placed inside the chart (a portrait's axis names) are widgets of their own.
  for (QLabel* label : plot.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!label->isVisibleTo(&plot) || label->text().isEmpty()) continue;
    label->render(&painter, label->pos(), QRegion(), QWidget::DrawChildren);
  }
  painter.restore();
}

QImage renderChart(QwtPlot& plot) {
  QImage image(plot.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintChart(plot, painter, QRectF(QPointF(0, 0), QSizeF(plot.size())));
  return image;
}

QtChartOutput::QtChartOutput() = default;
QtChartOutput::~QtChartOutput() = default;

void QtChartOutput::setPdfTarget(const QString& path) {
  pdfTarget_ = path;
  printer_.reset();
}

QPrinter& QtChartOutput::printer() {
  if (!printer_) {
    // Screen resolution: the chart keeps its on-screen fonts and line widths, scaled
    // with the page.
    printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!pdfTarget_.isEmpty()) {
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(pdfTarget_);
    }
  }
  return *printer_;
}

QwtPlot& QtChartOutput::plotOf(const model::Chart& chart) const {
  QwtPlot* plot = lookup_ ? lookup_(chart) : nullptr;
  if (!plot) throw Error("The chart \"" + chart.name() + "\" is not shown, so it cannot be drawn.");
  return *plot;
}

void QtChartOutput::saveBitmap(model::Chart& chart, const std::string& path) {
  const QImage image = renderChart(plotOf(chart));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP"))
    throw Error("Cannot write file \"" + path + "\". The picture could not be made.");
  writeFileReplacing(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
                     *fileOps_);
}

void QtChartOutput::print(model::Chart& chart, int marginPercent, const std::string& jobTitle) {
  QwtPlot& plot = plotOf(chart);
  const bool available = !pdfTarget_.isEmpty() ||
                         (hasPrinter_ ? hasPrinter_() : !QPrinterInfo::defaultPrinter().isNull());
  if (!available) {
    throw Error("There is no printer to print \"" + jobTitle +
                "\" on. Install a printer and make it the default one.");
  }
  QPrinter& pr = printer();
  // The printer's own orientation comes back whatever happens.
  struct Restore {
    QPrinter& pr;
    QPageLayout::Orientation was = pr.pageLayout().orientation();
    ~Restore() { pr.setPageOrientation(was); }
  } restore{pr};
  pr.setPageOrientation(QPageLayout::Landscape);
  pr.setDocName(toQ(jobTitle));

  QPainter painter;
  if (!painter.begin(&pr)) throw Error("The printer could not start the job \"" + jobTitle + "\".");
  try {
    const QRectF page = pr.pageRect(QPrinter::DevicePixel);
    const double mx = page.width() * marginPercent / 100.0;
    const double my = page.height() * marginPercent / 100.0;
    paintChart(plot, painter, QRectF(mx, my, page.width() - 2 * mx, page.height() - 2 * my));
  } catch (...) {
    pr.abort();
    painter.end();
    throw;
  }
  if (!painter.end()) throw Error("Printing \"" + jobTitle + "\" failed.");
}

}  // namespace kaldren::qt
