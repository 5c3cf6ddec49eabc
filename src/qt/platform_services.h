#pragma once
// The real platform services of the program, gathered in one place.
#include <string>
#include <vector>

#include "qt/desktop_shell.h"
#include "qt/disk_files.h"
#include "qt/file_dialogs.h"
#include "qt/message_boxes.h"
#include "qt/modal_windows.h"
#include "model/services.h"

namespace kaldren::qt {

struct PlatformServices {
  explicit PlatformServices(const QString& title) : messages(title) {}
  QtMessages messages;
  QtWindows windows;
  QtFileDialogs dialogs;
  DiskFiles files;
  DesktopShell shell;

  // Services for the logic.
  model::Services services() {
    model::Services s;
    s.shell = &shell;
    s.messages = &messages;
    s.windows = &windows;
    s.dialogs = &dialogs;
    s.files = &files;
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
