#pragma once
// Windows that are shells for now: the management window and the about box.
#include "ui/control.h"
#include "ui/form.h"

namespace kaldren {

class TForm5 : public ui::Form {
 public:
  explicit TForm5(ui::Dispatcher* dispatcher) : ui::Form("TForm5", "Management window", dispatcher) {
    setClientSize(840, 339);
    setFixedSize(true);
  }
};

class TAboutBox : public ui::Form {
 public:
  explicit TAboutBox(ui::Dispatcher* dispatcher) : ui::Form("TAboutBox", "About", dispatcher) {
    setClientSize(420, 240);
    setFixedSize(true);
  }
};

// The splash window: borderless, one picture filling it.
class TForm2 : public ui::Form {
 public:
  TForm2() : ui::Form("TForm2", "", nullptr) {
    setClientSize(831, 263);
    setBorderless(true);
  }
};

}  // namespace kaldren
