#pragma once
// Windows inside the screen's free area. The layout's sizes are logical pixels: on a
// high-density screen scaled by 2, a 1920 × 1080 screen holds 960 × 540 of them, less
// than the main window's 934 × 657, and a window centred on it would open with its
// title bar, menu and tool bar above the top edge.
#include <QRect>

class QWidget;

namespace kaldren::qt {

// The free area (without panels and docks) of the screen `w` is on, or of the primary
// screen when it is on none yet.
QRect availableArea(const QWidget& w);

// `w`'s size and least size bounded by `area` (less its frame, once it has one), when it
// may be resized at all.
void boundSizeTo(QWidget& w, const QRect& area);

// Moves `w` so that its frame lies inside `area`, the least distance; a window larger
// than the area (one of a fixed size) is centred across it and keeps its top edge (the
// title bar, the menu) on the screen. Bounds its size first (boundSizeTo).
void keepInside(QWidget& w, const QRect& area);

// `w`'s frame filling `area` (a maximised window where no window manager maximises it).
void fillArea(QWidget& w, const QRect& area);

}  // namespace kaldren::qt
