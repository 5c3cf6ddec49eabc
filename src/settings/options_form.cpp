#include "settings/options_form.h"

#include "base/error.h"

namespace kaldren {

using namespace model;

TForm4::TForm4(Dispatcher* dispatcher, Services services, OptionTargets targets)
    : Form("TForm4", "Options", dispatcher), services_(services), targets_(targets) {
  setClientSize(525, 319);
  setFixedSize(true);
  setBackground({227, 242, 251});
  GroupBox8.setBounds(8, 8, 250, 120);
  GroupBox3.setBounds(8, 16, 110, 60);
  RadioButton3.setBounds(8, 16, 90, 17);
  RadioButton4.setBounds(8, 36, 90, 17);
  RadioButton3.setChecked(true);
  GroupBox7.setBounds(124, 16, 118, 60);
  CheckBox3.setBounds(8, 16, 105, 17);
  CheckBox10.setBounds(8, 36, 105, 17);
  CheckBox10.setChecked(true);
  RadioButton1.setChecked(true);
  RadioButton5.setChecked(true);
  RadioButton7.setChecked(true);
  RadioButton9.setChecked(true);
  Button1.setBounds(440, 284, 75, 25);
  RadioButton3.onClick = [this] { RadioButton3Click(); };
  RadioButton4.onClick = [this] { RadioButton4Click(); };
  Button1.onClick = [this] {
    if (services_.windows) services_.windows->closeModal(*this);
  };
}

void TForm4::razm() {
  RadioButton3.setEnabled(false);
  RadioButton4.setEnabled(false);
}

void TForm4::RadioButton3Click() { switchLanguage("Eng", "Rus", RadioButton4); }
void TForm4::RadioButton4Click() { switchLanguage("Rus", "Eng", RadioButton3); }

void TForm4::switchLanguage(const std::string& code, const std::string& from,
                            RadioButton& previous) {
  if (switching_ || language() != from) return;
  switching_ = true;
  try {
    landvibor(code);
  } catch (...) {
    // Nothing switched: the button shows the language the captions are in.
    previous.setChecked(true);
    switching_ = false;
    throw;
  }
  switching_ = false;
  language() = code;
}

void TForm4::landvibor(const std::string& lan) {
  if (lan.empty()) return;
  if (!onLandvibor) throw Error("The language files cannot be applied yet in this version.");
  onLandvibor(lan);
}

}  // namespace kaldren
