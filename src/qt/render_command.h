#pragma once
// `kaldren --render ...` (app/render_request.h): the project opened and its page drawn
// into a picture file with no window on any screen, through the same pages, binding
// and picture drawing as the window's "Save as a picture". The settings key is read
// for the chart options and never written. Needs a QApplication (the program starts
// it on Qt's offscreen platform for this).
#include <string>
#include <vector>

namespace kaldren::qt {

// Qt's warnings and notes are not shown from here on (before the QApplication, whose
// platform writes some): standard error is left to the command's message.
void quietQtNotes();

// Writes the picture; 0 on success, 1 with the message on standard error otherwise
// (no picture file is then written).
int runRender(const std::vector<std::string>& args, char decimalSeparator);

}  // namespace kaldren::qt
