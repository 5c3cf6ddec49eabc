#pragma once
// A bound chart's picture at a size in pixels and a resolution: the chart is laid out at
// its widget's size (the caller sizes it to the pixels at 96 dots per inch) and drawn
// scaled to the pixels, so fonts and lines grow with the resolution as on a finer
// screen. PNG and BMP images carry the resolution; an SVG drawing is the pixels' size;
// a PDF page measures the pixels at the resolution.
#include <QByteArray>
#include <QSize>

#include "model/services.h"

class QwtPlot;

namespace kaldren::qt {

// The file bytes; empty when the picture could not be made.
QByteArray chartPictureAt(QwtPlot& plot, model::PictureFormat format, QSize pixels, int dpi);

}  // namespace kaldren::qt
