#include "settings/options_form.h"

namespace kaldren {

TForm4::TForm4(model::Dispatcher* dispatcher) : model::Form("TForm4", "Options", dispatcher) {
  setClientSize(525, 319);
  setFixedSize(true);
  setBackground({227, 242, 251});
  GroupBox1.setBounds(8, 8, 250, 120);
  GroupBox3.setBounds(8, 16, 110, 60);
  RadioButton3.setBounds(8, 16, 90, 17);
  RadioButton4.setBounds(8, 36, 90, 17);
  RadioButton3.setChecked(true);
  GroupBox2.setBounds(124, 16, 118, 60);
  CheckBox3.setBounds(8, 16, 105, 17);
  CheckBox10.setBounds(8, 36, 105, 17);
  CheckBox10.setChecked(true);
  Button1.setBounds(440, 284, 75, 25);
}

void TForm4::razm() {
  RadioButton3.setEnabled(false);
  RadioButton4.setEnabled(false);
}

}  // namespace kaldren
