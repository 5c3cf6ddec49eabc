#pragma once
// The about box: a borderless window showing only the shape of its picture; a click on
// the picture closes it.
#include "model/control.h"
#include "model/form.h"

namespace kaldren {

class TAboutBox : public model::Form {
 public:
  explicit TAboutBox(model::Dispatcher* dispatcher, model::WindowService* windows = nullptr);

  model::Image Image1{this, "Image1", "about", true};

  void Image1Click();

 private:
  model::WindowService* windows_;
};

}  // namespace kaldren
