#pragma once
// The options dialog. For now it holds the groups other windows read (the "Language"
// group that runs disable, the "Management window" box read at the first showing).
#include "ui/control.h"
#include "ui/form.h"

namespace kaldren {

class TForm4 : public ui::Form {
 public:
  explicit TForm4(ui::Dispatcher* dispatcher);

  ui::GroupBox GroupBox1{this, "GroupBox1", "General"};
  ui::GroupBox GroupBox3{&GroupBox1, "GroupBox3", "Language"};
  ui::RadioButton RadioButton3{&GroupBox3, "RadioButton3", "English"};
  ui::RadioButton RadioButton4{&GroupBox3, "RadioButton4", "Russian"};
  ui::GroupBox GroupBox2{&GroupBox1, "GroupBox2", "Menu"};
  ui::CheckBox CheckBox3{&GroupBox2, "CheckBox3", "Hide Toolbar"};
  ui::CheckBox CheckBox10{&GroupBox2, "CheckBox10", "Management window"};
  ui::Button Button1{this, "Button1", "OK"};

  // Loads the settings store into the dialog. No store is kept yet, which is what a
  // missing key means: the language choice is disabled and every control keeps its
  // design state.
  void razm();
};

}  // namespace kaldren
