#pragma once
// The real platform services of the program, gathered in one place.
#include <string>
#include <vector>

#include "qt/chart_output.h"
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
  QtChartOutput charts;

  // Services for the logic.
  model::Services services() {
    model::Services s;
    s.messages = &messages;
    s.windows = &windows;
    s.dialogs = &dialogs;
    s.files = &files;
    s.charts = &charts;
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
