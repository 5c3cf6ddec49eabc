#pragma once
// The look every window of the program shares.
class QApplication;
class QColor;

namespace kaldren::qt {

// The system's sans-serif face at 8 points (the layout's pixel bounds were drawn for a
// small dialog font), the desktop's style with every focused control's focus mark shown
// (focus_mark_style.h) and the program's icon.
void applyProgramLook(QApplication& app);

// The background of a window designed in `designed` (the main window's white, a dialog's
// light blue): the designed colour, unless the desktop has set a dark palette, whose
// window colour it is then, so that the desktop's light texts stay readable.
QColor windowBackground(const QColor& designed);

}  // namespace kaldren::qt
