#pragma once
// The look every window of the program shares.
class QApplication;

namespace kaldren::qt {

// The system's sans-serif face at 8 points (the layout's pixel bounds were drawn for a
// small dialog font), the desktop's style with every focused control's focus mark shown
// (focus_mark_style.h) and the program's icon.
void applyProgramLook(QApplication& app);

}  // namespace kaldren::qt
