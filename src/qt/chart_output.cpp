#include "qt/chart_output.h"

#include <qwt_plot.h>
#include <qwt_plot_renderer.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <algorithm>

#include "base/error.h"
#include "model/chart_palette.h"
#include "qt/chart_binder.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

namespace {

QColor background(bool dark) {
  const model::Color c = model::chartPalette(dark).canvas;
  return QColor(c.r, c.g, c.b);
}

// A plot drawn in the look asked of the picture while it lasts, and in its own look again
// afterwards; the screen is not replotted in between.
class PictureLook {
 public:
  PictureLook(QwtPlot& plot, bool dark) : plot_(qobject_cast<ChartPlot*>(&plot)) {
    if (!plot_ || plot_->shownDark() == dark) {
      plot_ = nullptr;
      return;
    }
    plot_->showDark(dark);
  }
  ~PictureLook() {
    if (plot_) plot_->showDark(!plot_->shownDark());
  }
  PictureLook(const PictureLook&) = delete;
  PictureLook& operator=(const PictureLook&) = delete;

 private:
  ChartPlot* plot_;
};

}  // namespace

void paintChart(QwtPlot& plot, QPainter& painter, const QRectF& target, bool dark) {
  // Points still waiting for the next frame belong to what the screen shows.
  if (auto* bound = qobject_cast<ChartPlot*>(&plot)) bound->replot();
  const QSize size = plot.size();
  if (size.isEmpty() || target.isEmpty()) return;
  const PictureLook look(plot, dark);
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / size.width(), target.height() / size.height());
  painter.fillRect(QRect(QPoint(0, 0), size), background(dark));
  QwtPlotRenderer renderer;
  renderer.render(&plot, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // Captions placed inside the chart (a portrait's axis names) are widgets of their own.
  for (QLabel* label : plot.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!label->isVisibleTo(&plot) || label->text().isEmpty()) continue;
    label->render(&painter, label->pos(), QRegion(), QWidget::DrawChildren);
  }
  painter.restore();
}

QImage renderChart(QwtPlot& plot, bool dark) {
  QImage image(plot.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(background(dark));
  QPainter painter(&image);
  paintChart(plot, painter, QRectF(QPointF(0, 0), QSizeF(plot.size())), dark);
  return image;
}

namespace {

// Where each plot stands in the picture, and the picture's size: the plots' places in
// their parent, moved so that the topmost and leftmost touch the picture's edges.
struct Placement {
  std::vector<QRect> places;
  QSize size;
};

Placement place(const std::vector<QwtPlot*>& plots) {
  Placement p;
  QRect all;
  for (QwtPlot* plot : plots) {
    const QRect r(plot->pos(), plot->size());
    p.places.push_back(r);
    all = all.isNull() ? r : all.united(r);
  }
  for (QRect& r : p.places) r.translate(-all.topLeft());
  p.size = all.size().expandedTo(QSize(1, 1));
  return p;
}

void paintPlaced(const std::vector<QwtPlot*>& plots, const Placement& p, QPainter& painter,
                 bool dark) {
  painter.fillRect(QRect(QPoint(0, 0), p.size), background(dark));
  for (size_t i = 0; i < plots.size(); ++i)
    paintChart(*plots[i], painter, QRectF(p.places[i]), dark);
}

}  // namespace

QImage renderCharts(const std::vector<QwtPlot*>& plots, bool dark) {
  const Placement p = place(plots);
  QImage image(p.size, QImage::Format_RGB32);
  image.fill(background(dark));
  QPainter painter(&image);
  paintPlaced(plots, p, painter, dark);
  return image;
}

QByteArray chartsPicture(const std::vector<QwtPlot*>& plots, model::PictureFormat format,
                         bool dark) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  switch (format) {
    case model::PictureFormat::Bmp:
    case model::PictureFormat::Png:
      if (!renderCharts(plots, dark)
               .save(&buffer, format == model::PictureFormat::Bmp ? "BMP" : "PNG"))
        return {};
      break;
    case model::PictureFormat::Svg: {
      const Placement p = place(plots);
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      // A pixel of the screen is a CSS pixel (96 per inch): a browser shows the drawing
      // at the chart's on-screen size.
      svg.setResolution(96);
      svg.setSize(p.size);
      svg.setViewBox(QRect(QPoint(0, 0), p.size));
      QPainter painter;
      if (!painter.begin(&svg)) return {};
      paintPlaced(plots, p, painter, dark);
      painter.end();
      break;
    }
    case model::PictureFormat::Pdf: {
      // One page of the picture's size: a pixel of the screen is a pixel at 96 dots per
      // inch, so the page measures what the chart measures on a usual screen.
      const Placement p = place(plots);
      constexpr int kDpi = 96;
      QPdfWriter pdf(&buffer);
      pdf.setResolution(kDpi);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setPageSize(QPageSize(QSizeF(p.size.width() * 72.0 / kDpi, p.size.height() * 72.0 / kDpi),
                                QPageSize::Point, QString(), QPageSize::ExactMatch));
      QPainter painter;
      if (!painter.begin(&pdf)) return {};
      paintPlaced(plots, p, painter, dark);
      painter.end();
      break;
    }
  }
  buffer.close();
  return bytes;
}

void QtClipboard::setPicture(const std::string& png) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                          "PNG"))
    throw Error("The picture could not be put on the clipboard: it is not a PNG image.");
  QClipboard* board = QGuiApplication::clipboard();
  if (!board) throw Error("There is no clipboard to put the picture on.");
  board->setImage(image);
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

std::string QtChartOutput::picture(const std::vector<model::Chart*>& charts,
                                   model::PictureFormat format) {
  std::vector<QwtPlot*> plots;
  for (model::Chart* c : charts) plots.push_back(&plotOf(*c));
  if (plots.empty()) throw Error("There is no chart to make a picture of.");
  const QByteArray bytes = chartsPicture(plots, format, darkPictures_);
  if (bytes.isEmpty())
    throw Error("The picture of \"" + charts.front()->name() + "\" could not be made.");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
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
