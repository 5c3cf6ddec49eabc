#pragma once
// File dialogs of the model; the platform's FileDialogService runs them.
#include <string>

namespace kaldren::model {

struct OpenDialog {
  std::string title = "Open";
  // "Name|*.a;*.b|Name 2|*.c": pairs of description and patterns.
  std::string filter;
  // 1-based number of the chosen filter; kept as the default of the next run.
  int filterIndex = 1;
  std::string fileName;
};

struct SaveDialog {
  std::string title = "Save As";
  std::string filter;
  int filterIndex = 1;
  std::string defaultExt;
  // Choosing an existing file asks before it is replaced.
  bool confirmOverwrite = false;
  std::string fileName;
};

}  // namespace kaldren::model
