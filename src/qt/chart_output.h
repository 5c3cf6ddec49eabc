#pragma once
// Pictures and prints of a chart as the screen shows it: QwtPlotRenderer draws the plot
// (its zoom, curves, legend and axes) on white, and the captions placed inside the chart
// are drawn where they stand. Pictures are Windows bitmaps, PNG images, SVG drawings or
// one-page PDF documents of the charts' on-screen size or of a size and resolution
// given; prints go to the default printer
// (or a PDF file) in landscape, stretched to the page.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/services.h"

class QPainter;
class QPrinter;
class QRectF;
class QwtPlot;

namespace kaldren::qt {

// Each of these draws in the light look, on white, whatever the screen shows; `dark`
// draws the picture in the dark look instead (model/chart_palette.h).
// The chart at its on-screen size.
QImage renderChart(QwtPlot& plot, bool dark = false);
// The chart drawn into `target`, stretched to it in both directions.
void paintChart(QwtPlot& plot, QPainter& painter, const QRectF& target, bool dark = false);
// The plots in one picture, each where it stands relative to the others (their places
// in their common parent), at their on-screen sizes.
QImage renderCharts(const std::vector<QwtPlot*>& plots, bool dark = false);
// The file bytes of that picture in `format`.
QByteArray chartsPicture(const std::vector<QwtPlot*>& plots, model::PictureFormat format,
                         bool dark = false);
// The same picture `size.width` × `size.height` pixels at `size.dpi` (see
// model::PictureSize); a size with no width or height is the one above. Empty when it
// cannot be made (too large to hold in memory).
QByteArray chartsPicture(const std::vector<QwtPlot*>& plots, model::PictureFormat format,
                         const model::PictureSize& size, bool dark = false);

// The real clipboard: the picture goes on it as an image.
class QtClipboard : public model::Clipboard {
 public:
  void setPicture(const std::string& png) override;
};

class QtChartOutput : public model::ChartOutput {
 public:
  // Finds the plot that shows a model chart (set once the window exists).
  using Lookup = std::function<QwtPlot*(const model::Chart&)>;

  QtChartOutput();
  ~QtChartOutput() override;

  void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
  // Prints go into this PDF file rather than to the default printer.
  void setPdfTarget(const QString& path);
  // Whether there is a default printer (the system's answer unless set; tests set it).
  void setPrinterCheck(std::function<bool()> check) { hasPrinter_ = std::move(check); }
  // The printer the program keeps for the run, as the platform's printer object.
  QPrinter& printer();

  // Prints are always light.
  using model::ChartOutput::picture;
  std::string picture(const std::vector<model::Chart*>& charts, model::PictureFormat format,
                      const model::PictureSize& size, bool dark) override;
  void print(model::Chart& chart, int marginPercent, const std::string& jobTitle) override;

 private:
  QwtPlot& plotOf(const model::Chart& chart) const;

  Lookup lookup_;
  std::unique_ptr<QPrinter> printer_;
  QString pdfTarget_;
  std::function<bool()> hasPrinter_;
};

}  // namespace kaldren::qt
