#pragma once
// The colours a chart is drawn in, light (white, as the charts were designed) or dark. A
// series keeps the colour its page gave it; the dark look draws it in a shade that stands
// out on the dark canvas (the black curve light), and the grid, the axes, the frames and
// the captions follow the canvas.
#include "model/color.h"

namespace kaldren::model {

struct ChartPalette {
  Color canvas;  // the plot and the margin around it
  Color text;    // axis labels, titles, legend, the axis drawn across the plot
  Color frame;   // the canvas's frame and the 3D walls' edges
  Color wallBack, wallSide, wallFloor;  // the 3D view's walls
  Color cursorLine, cursorFill, cursorFrame, cursorHint;
};

const ChartPalette& chartPalette(bool dark);
// A series' colour as drawn.
Color curveShade(Color designed, bool dark);
// A grid's colour as drawn.
Color gridShade(Color designed, bool dark);

}  // namespace kaldren::model
