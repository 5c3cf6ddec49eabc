#include "qt/chart_picture_at.h"

#include <qwt_plot.h>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "qt/chart_output.h"

namespace kaldren::qt {

namespace {

constexpr int kScreenDpi = 96;

bool paintOn(QPaintDevice& device, QwtPlot& plot, const QRectF& target) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.fillRect(target, Qt::white);
  paintChart(plot, painter, target);
  return painter.end();
}

}  // namespace

QByteArray chartPictureAt(QwtPlot& plot, model::PictureFormat format, QSize pixels, int dpi) {
  if (pixels.isEmpty() || dpi <= 0) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QRectF all(QPointF(0, 0), QSizeF(pixels));
  switch (format) {
    case model::PictureFormat::Bmp:
    case model::PictureFormat::Png: {
      // Painted at the screen's resolution (fonts in points are sized for it) and
      // labelled with the picture's own once drawn.
      QImage image(pixels, QImage::Format_RGB32);
      if (image.isNull() || !paintOn(image, plot, all)) return {};
      const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
      image.setDotsPerMeterX(perMetre);
      image.setDotsPerMeterY(perMetre);
      if (!image.save(&buffer, format == model::PictureFormat::Bmp ? "BMP" : "PNG")) return {};
      break;
    }
    case model::PictureFormat::Svg: {
      // The drawing is the pixels' size in CSS pixels; its coordinates are the chart's
      // layout, which the view box stretches over them.
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setResolution(kScreenDpi);
      svg.setSize(pixels);
      svg.setViewBox(QRect(QPoint(0, 0), plot.size()));
      if (!paintOn(svg, plot, QRectF(QPointF(0, 0), QSizeF(plot.size())))) return {};
      break;
    }
    case model::PictureFormat::Pdf: {
      // The page measures the pixels at the resolution; it is drawn on at the screen's.
      QPdfWriter pdf(&buffer);
      pdf.setResolution(kScreenDpi);
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      const QSizeF points(pixels.width() * 72.0 / dpi, pixels.height() * 72.0 / dpi);
      pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
      const QSizeF area(pixels.width() * double(kScreenDpi) / dpi,
                        pixels.height() * double(kScreenDpi) / dpi);
      if (!paintOn(pdf, plot, QRectF(QPointF(0, 0), area))) return {};
      break;
    }
  }
  buffer.close();
  return bytes;
}

}  // namespace kaldren::qt
