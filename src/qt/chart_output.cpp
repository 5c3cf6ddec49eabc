#include "qt/chart_output.h"

#include <qwt_plot.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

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
#include <cmath>
#include <functional>

#include "base/error.h"
#include "model/chart_palette.h"
#include "qt/chart_binder.h"
#include "qt/chart_items.h"
#include "qt/qt_color.h"
#include "qt/qt_text.h"

namespace kaldren::qt {

namespace {

QColor background(bool dark) { return toQColor(model::chartPalette(dark).canvas); }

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

namespace {

// The chart drawn into `target`: stretched to it from its on-screen layout, or laid out
// afresh in it (the axes, legend and fonts keep their sizes in the painter's units, the
// canvas takes what is left).
void drawChart(QwtPlot& plot, QPainter& painter, const QRectF& target, bool dark, bool stretched) {
  // Points still waiting for the next frame belong to what the screen shows.
  if (auto* bound = qobject_cast<ChartPlot*>(&plot)) bound->replot();
  const QSize size = plot.size();
  if (size.isEmpty() || target.isEmpty()) return;
  const PictureLook look(plot, dark);
  painter.save();
  QRectF area = target;
  if (stretched) {
    painter.translate(target.topLeft());
    painter.scale(target.width() / size.width(), target.height() / size.height());
    area = QRectF(QPointF(0, 0), QSizeF(size));
  }
  painter.fillRect(area, background(dark));
  QwtPlotRenderer renderer;
  renderer.render(&plot, &painter, area);
  // Captions placed inside the chart (a portrait's axis names) are widgets of their own;
  // each keeps its place relative to the chart's size.
  for (QLabel* label : plot.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!label->isVisibleTo(&plot) || label->text().isEmpty()) continue;
    const QPointF at(area.x() + label->x() * area.width() / size.width(),
                     area.y() + label->y() * area.height() / size.height());
    painter.save();
    painter.translate(at);
    label->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
  }
  painter.restore();
}

}  // namespace

void paintChart(QwtPlot& plot, QPainter& painter, const QRectF& target, bool dark) {
  drawChart(plot, painter, target, dark, true);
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
  // In the order of the plots given; paintPlaced pairs the two by index.
  std::vector<QRect> places;
  QSize size;
};

// Plots at (10, 20) sized 300 by 200 and at (10, 220) sized 300 by 100 have bounds of 300 by 300
// from (10, 20), so their places become (0, 0) and (0, 200). The shift waits for the second loop
// because a later plot may still move the top left corner. With no plots the picture is 1 by 1.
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

// What a picture is drawn as: its pixels, the size the charts are laid out in (scaled
// up to the pixels), its resolution, and the drawing.
struct Canvas {
  QSize pixels;
  QSizeF logical;
  int dpi = model::PictureSize::kScreenDpi;
  std::function<void(QPainter&)> paint;
  bool dark = false;
};

// The canvas as an image on white; null when it is too large to hold.
QImage rasterImage(const Canvas& c) {
  QImage image(c.pixels, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(background(c.dark));
  {
    QPainter painter(&image);
    if (c.logical != QSizeF(c.pixels))
      painter.scale(c.pixels.width() / c.logical.width(), c.pixels.height() / c.logical.height());
    c.paint(painter);
  }
  return image;
}

// The charts at their on-screen places and sizes.
Canvas onScreen(const std::vector<QwtPlot*>& plots, bool dark) {
  const Placement p = place(plots);
  return {p.size, QSizeF(p.size), model::PictureSize::kScreenDpi,
          [&plots, p, dark](QPainter& painter) { paintPlaced(plots, p, painter, dark); }, dark};
}

}  // namespace

QImage renderCharts(const std::vector<QwtPlot*>& plots, bool dark) {
  return rasterImage(onScreen(plots, dark));
}

namespace {

// The plots laid out in `logical` (the picture's size at the screen's resolution),
// each in its on-screen place scaled to it.
void paintSized(const std::vector<QwtPlot*>& plots, const QSizeF& logical, QPainter& painter,
                bool dark) {
  const Placement p = place(plots);
  painter.fillRect(QRectF(QPointF(0, 0), logical), background(dark));
  const double fx = logical.width() / p.size.width(), fy = logical.height() / p.size.height();
  for (size_t i = 0; i < plots.size(); ++i) {
    const QRect& r = p.places[i];
    drawChart(*plots[i], painter, QRectF(r.x() * fx, r.y() * fy, r.width() * fx, r.height() * fy),
              dark, false);
  }
}

// The grids and axes the screen draws in hairlines (one device pixel at any scale) are
// drawn one screen pixel wide while it lasts, so that they scale with the picture.
class ScaledHairlines {
 public:
  explicit ScaledHairlines(const std::vector<QwtPlot*>& plots) {
    for (QwtPlot* plot : plots) {
      for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotGrid)) {
        auto* grid = static_cast<QwtPlotGrid*>(item);
        grids_.push_back({grid, grid->majorPen(), grid->minorPen()});
        grid->setMajorPen(widened(grid->majorPen()));
        grid->setMinorPen(widened(grid->minorPen()));
      }
      for (QwtPlotItem* item : plot->itemList(AxisLineItem::kRtti)) {
        auto* line = static_cast<AxisLineItem*>(item);
        if (line->penWidth() > 0) continue;
        lines_.push_back(line);
        line->setPenWidth(1);
      }
      for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        QwtScaleWidget* w = plot->axisWidget(axis);
        if (!w || w->scaleDraw()->penWidth() > 0) continue;
        scales_.push_back(w->scaleDraw());
        w->scaleDraw()->setPenWidth(1);
      }
    }
  }
  ~ScaledHairlines() {
    for (const Grid& g : grids_) {
      g.grid->setMajorPen(g.major);
      g.grid->setMinorPen(g.minor);
    }
    for (QwtScaleDraw* d : scales_) d->setPenWidth(0);
    for (AxisLineItem* l : lines_) l->setPenWidth(0);
  }
  ScaledHairlines(const ScaledHairlines&) = delete;
  ScaledHairlines& operator=(const ScaledHairlines&) = delete;

 private:
  struct Grid {
    QwtPlotGrid* grid;
    QPen major, minor;
  };
  static QPen widened(QPen pen) {
    if (pen.isCosmetic() || pen.widthF() <= 0) {
      pen.setWidthF(std::max(pen.widthF(), 1.0));
      pen.setCosmetic(false);
    }
    return pen;
  }
  std::vector<Grid> grids_;
  std::vector<QwtScaleDraw*> scales_;
  std::vector<AxisLineItem*> lines_;
};

// The file bytes of the canvas in `format`; empty when it cannot be made.
QByteArray encoded(const Canvas& c, model::PictureFormat format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  switch (format) {
    case model::PictureFormat::Bmp:
    case model::PictureFormat::Png: {
      QImage image = rasterImage(c);
      if (image.isNull()) return {};
      if (c.dpi != model::PictureSize::kScreenDpi) {
        // Set once drawn: the fonts are measured at the screen's resolution.
        const int dotsPerMetre = static_cast<int>(std::lround(c.dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
      }
      if (!image.save(&buffer, format == model::PictureFormat::Bmp ? "BMP" : "PNG")) return {};
      break;
    }
    case model::PictureFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      // A pixel of the screen is a CSS pixel (96 per inch): a browser shows the drawing
      // at its pixels' size, its own units spanning the logical size.
      svg.setResolution(model::PictureSize::kScreenDpi);
      svg.setSize(c.pixels);
      svg.setViewBox(QRectF(QPointF(0, 0), c.logical));
      QPainter painter;
      if (!painter.begin(&svg)) return {};
      c.paint(painter);
      painter.end();
      break;
    }
    case model::PictureFormat::Pdf: {
      // One page of the picture's size at its resolution, drawn at the screen's 96 dots
      // per inch, whose units span the logical size: on screen, a pixel of the screen
      // is a pixel at 96, so the page measures what the chart measures on a usual screen.
      QPdfWriter pdf(&buffer);
      pdf.setResolution(model::PictureSize::kScreenDpi);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setPageSize(
          QPageSize(QSizeF(c.pixels.width() * 72.0 / c.dpi, c.pixels.height() * 72.0 / c.dpi),
                    QPageSize::Point, QString(), QPageSize::ExactMatch));
      QPainter painter;
      if (!painter.begin(&pdf)) return {};
      c.paint(painter);
      painter.end();
      break;
    }
  }
  buffer.close();
  return bytes;
}

}  // namespace

QByteArray chartsPicture(const std::vector<QwtPlot*>& plots, model::PictureFormat format,
                         const model::PictureSize& size, bool dark) {
  if (size.onScreen() || size.dpi <= 0) return chartsPicture(plots, format, dark);
  const ScaledHairlines hairlines(plots);
  const double scale = static_cast<double>(size.dpi) / model::PictureSize::kScreenDpi;
  const QSizeF logical(size.width / scale, size.height / scale);
  return encoded(
      {QSize(size.width, size.height), logical, size.dpi,
       [&plots, logical, dark](QPainter& painter) { paintSized(plots, logical, painter, dark); },
       dark},
      format);
}

QByteArray chartsPicture(const std::vector<QwtPlot*>& plots, model::PictureFormat format,
                         bool dark) {
  return encoded(onScreen(plots, dark), format);
}

void QtClipboard::setPicture(const std::string& png) {
  QImage image;
  // Decoding comes first, so data that is not a PNG leaves the clipboard's present content alone.
  if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                          "PNG"))
    throw Error("The picture could not be put on the clipboard: it is not a PNG image.");
  QClipboard* board = QGuiApplication::clipboard();
  if (!board) throw Error("There is no clipboard to put the picture on.");
  board->setImage(image);
}

QtChartOutput::QtChartOutput() = default;
QtChartOutput::~QtChartOutput() = default;

// Dropping the printer makes the next printer() call build one for the new target; an empty path
// goes back to the default printer. References obtained from printer() earlier are no longer valid
// afterwards.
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
                                   model::PictureFormat format, const model::PictureSize& size,
                                   bool dark) {
  std::vector<QwtPlot*> plots;
  for (model::Chart* c : charts) plots.push_back(&plotOf(*c));
  if (plots.empty()) throw Error("There is no chart to make a picture of.");
  const QByteArray bytes = chartsPicture(plots, format, size, dark);
  if (bytes.isEmpty())
    throw Error("The picture of \"" + charts.front()->name() + "\" could not be made.");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void QtChartOutput::print(model::Chart& chart, int marginPercent, const std::string& jobTitle) {
  QwtPlot& plot = plotOf(chart);
  // A PDF target needs no printer. Without one, a check that has been set decides, and the system
  // is asked only when there is none.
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
    // The margin is taken from each side in proportion to that side's length: 5 percent of a 1000
    // by 700 page is 50 and 35, leaving 900 by 630 for the chart.
    const double mx = page.width() * marginPercent / 100.0;
    const double my = page.height() * marginPercent / 100.0;
    paintChart(plot, painter, QRectF(mx, my, page.width() - 2 * mx, page.height() - 2 * my));
  } catch (...) {
    // The job is aborted while it is still open, because ending the painter first would complete
    // it with a half-drawn page.
    pr.abort();
    painter.end();
    throw;
  }
  if (!painter.end()) throw Error("Printing \"" + jobTitle + "\" failed.");
}

}  // namespace kaldren::qt
