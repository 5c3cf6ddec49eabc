#pragma once
// Windows that are shells for now: the management window and the about box.
#include "model/control.h"
#include "model/form.h"

namespace kaldren {

class TForm5 : public model::Form {
 public:
  explicit TForm5(model::Dispatcher* dispatcher) : model::Form("TForm5", "Management window", dispatcher) {
    setClientSize(840, 339);
    setFixedSize(true);
  }
};

class TAboutBox : public model::Form {
 public:
  explicit TAboutBox(model::Dispatcher* dispatcher) : model::Form("TAboutBox", "About", dispatcher) {
    setClientSize(420, 240);
    setFixedSize(true);
  }
};

// The splash window: borderless, one picture filling it.
class TForm2 : public model::Form {
 public:
  TForm2() : model::Form("TForm2", "", nullptr) {
    setClientSize(831, 263);
    setBorderless(true);
  }
};

}  // namespace kaldren
