#pragma once
// The options dialog. For now it holds the groups other windows read (the "Language"
// group that runs disable, the "Management window" box read at the first showing).
#include "model/control.h"
#include "model/form.h"

namespace kaldren {

class TForm4 : public model::Form {
 public:
  explicit TForm4(model::Dispatcher* dispatcher);

  model::GroupBox GroupBox1{this, "GroupBox1", "General"};
  model::GroupBox GroupBox3{&GroupBox1, "GroupBox3", "Language"};
  model::RadioButton RadioButton3{&GroupBox3, "RadioButton3", "English"};
  model::RadioButton RadioButton4{&GroupBox3, "RadioButton4", "Russian"};
  model::GroupBox GroupBox2{&GroupBox1, "GroupBox2", "Menu"};
  model::CheckBox CheckBox3{&GroupBox2, "CheckBox3", "Hide Toolbar"};
  model::CheckBox CheckBox10{&GroupBox2, "CheckBox10", "Management window"};
  model::Button Button1{this, "Button1", "OK"};

  // Loads the settings store into the dialog. No store is kept yet, which is what a
  // missing key means: the language choice is disabled and every control keeps its
  // design state.
  void razm();
};

}  // namespace kaldren
