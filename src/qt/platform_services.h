#pragma once
// The real platform services of the program, gathered in one place.
#include <string>
#include <vector>

#include "model/services.h"
#include "qt/chart_output.h"
#include "qt/desktop_shell.h"
#include "qt/disk_files.h"
#include "qt/file_dialogs.h"
#include "qt/message_boxes.h"
#include "qt/modal_windows.h"
#include "settings/reg_file_store.h"

namespace kaldren::qt {

struct PlatformServices {
  explicit PlatformServices(const QString& title) : messages(title) {}
  QtMessages messages;
  QtWindows windows;
  QtFileDialogs dialogs;
  DiskFiles files;
  DesktopShell shell;
  // The user's settings file, where the environment says when the program starts.
  RegFileStore settings{userSettingsPath()};
  QtChartOutput charts;
  QtClipboard clipboard;

  // Services for the logic.
  model::Services services() {
    model::Services s;
    s.shell = &shell;
    s.messages = &messages;
    s.windows = &windows;
    s.dialogs = &dialogs;
    s.files = &files;
    s.settings = &settings;
    s.charts = &charts;
    s.clipboard = &clipboard;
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
