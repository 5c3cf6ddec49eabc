#pragma once
// The splash window: borderless, one picture filling it.
#include "model/form.h"

namespace kaldren {

class TForm2 : public model::Form {
 public:
  TForm2() : model::Form("TForm2", "", nullptr) {
    setClientSize(831, 263);
    setBorderless(true);
  }
};

}  // namespace kaldren
