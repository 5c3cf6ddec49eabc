#pragma once
// The real platform services of the program, gathered in one place.
#include <string>
#include <vector>

#include "qt/disk_files.h"
#include "qt/file_dialogs.h"
#include "qt/message_boxes.h"
#include "qt/modal_windows.h"
#include "ui/services.h"

namespace kaldren::qt {

struct PlatformServices {
  explicit PlatformServices(const QString& title) : messages(title) {}
  QtMessages messages;
  QtWindows windows;
  QtFileDialogs dialogs;
  DiskFiles files;

  // Services for the logic; `decimalSeparator` is the user's, read from the locale.
  ui::Services services(std::vector<std::string> args, char decimalSeparator) {
    ui::Services s;
    s.messages = &messages;
    s.windows = &windows;
    s.dialogs = &dialogs;
    s.files = &files;
    s.decimalSeparator = decimalSeparator;
    s.args = std::move(args);
    return s;
  }
  // Message boxes, dialogs and modal windows stand over `w`.
  void setParentWidget(QWidget* w) {
    messages.setParentWidget(w);
    windows.setParentWidget(w);
    dialogs.setParentWidget(w);
  }
};

}  // namespace kaldren::qt
