#pragma once
// Puts a widget's changed pixels on the screen straight from its window's backing store,
// during a run's frames.
//
// On X11 Qt hands the backing store to the X server in shared memory, and before it
// paints over pixels it handed over since, it asks the server whether it is done with
// them and waits for the answer: a round trip, and two more wake-ups of the program. The
// running time and the head of the curve repaint, every frame of a run, where the frame
// before did, so every frame paid for that wait. Inside a frame (a FrameBatch), a widget
// that paints itself opaque and lies under nothing else of its window is instead painted
// by its own paint event straight into the backing store, and the area is handed to the
// server with the frame's end. The server may then read a pixel of this frame for the
// frame before, which only shows the newer picture a little sooner.
//
// Anywhere else, or when any of that does not hold, the widget is updated as usual.
#include <functional>

class QPainter;
class QRegion;
class QWidget;

namespace kaldren::qt {

// Paints `w`'s pixels, in its own coordinates, clipped to the area being shown: what its
// paint event would paint there.
using PatchPainter = std::function<void(QPainter&)>;

// Shows `area` (in `w`'s coordinates) as `w` now paints it: patched into the window at
// the end of the frame, or by an update of `w`. A patch is painted by `paint` when given,
// else by the widget's paint event.
void showChanged(QWidget& w, const QRegion& area, const PatchPainter& paint = {});

// How many areas were patched since the program started (for tests and benchmarks).
long long windowPatches();

}  // namespace kaldren::qt
