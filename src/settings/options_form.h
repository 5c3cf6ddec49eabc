#pragma once
// The options dialog. It holds the groups other windows read (the "Language" group that
// runs disable, the "Management window" box read at the first showing) and every
// control the language files caption; the language switch is here.
#include <functional>
#include <string>

#include "model/control.h"
#include "model/form.h"
#include "model/services.h"

namespace kaldren {

// What the options act on in the main window.
struct OptionTargets {
  std::string* Language = nullptr;  // AnalysisState's: "Eng", "Rus" or empty
};

class TForm4 : public model::Form {
 public:
  explicit TForm4(model::Dispatcher* dispatcher, model::Services services = {},
                  OptionTargets targets = {});

  model::GroupBox GroupBox8{this, "GroupBox8", "General"};
  model::GroupBox GroupBox3{&GroupBox8, "GroupBox3", "Language"};
  model::RadioButton RadioButton3{&GroupBox3, "RadioButton3", "English"};
  model::RadioButton RadioButton4{&GroupBox3, "RadioButton4", "Russian"};
  model::GroupBox GroupBox7{&GroupBox8, "GroupBox7", "Menu"};
  model::CheckBox CheckBox3{&GroupBox7, "CheckBox3", "Hide Toolbar"};
  model::CheckBox CheckBox10{&GroupBox7, "CheckBox10", "Management window"};

  model::GroupBox GroupBox4{this, "GroupBox4", "Schedule"};
  model::GroupBox GroupBox1{&GroupBox4, "GroupBox1", "Visual"};
  model::CheckBox CheckBox2{&GroupBox1, "CheckBox2", "Legend"};
  model::CheckBox CheckBox1{&GroupBox1, "CheckBox1", "3D"};
  model::GroupBox GroupBox2{&GroupBox4, "GroupBox2", "Line type"};
  model::RadioButton RadioButton1{&GroupBox2, "RadioButton1", "Thin"};
  model::RadioButton RadioButton2{&GroupBox2, "RadioButton2", "Fat"};

  model::GroupBox GroupBox13{this, "GroupBox13", "5 Schedules"};
  model::GroupBox GroupBox14{&GroupBox13, "GroupBox14", "Line type"};
  model::RadioButton RadioButton9{&GroupBox14, "RadioButton9", "Thin"};
  model::RadioButton RadioButton10{&GroupBox14, "RadioButton10", "Fat"};
  model::CheckBox CheckBox6{&GroupBox13, "CheckBox6", "Schedules properties"};
  model::CheckBox CheckBox7{&GroupBox13, "CheckBox7", "Show time"};

  model::GroupBox GroupBox5{this, "GroupBox5", "Phase portrait"};
  model::GroupBox GroupBox9{&GroupBox5, "GroupBox9", "Visual"};
  model::CheckBox CheckBox4{&GroupBox9, "CheckBox4", "Legend"};
  model::CheckBox CheckBox8{&GroupBox9, "CheckBox8", "Show 2 schedules"};
  model::GroupBox GroupBox6{&GroupBox5, "GroupBox6", "Line type"};
  model::RadioButton RadioButton5{&GroupBox6, "RadioButton5", "Thin"};
  model::RadioButton RadioButton6{&GroupBox6, "RadioButton6", "Fat"};

  model::GroupBox GroupBox10{this, "GroupBox10", "Pseudo-phase portait"};
  model::GroupBox GroupBox12{&GroupBox10, "GroupBox12", "Visual"};
  model::CheckBox CheckBox5{&GroupBox12, "CheckBox5", "Legend"};
  model::CheckBox CheckBox9{&GroupBox12, "CheckBox9", "Show 2 schedules"};
  model::GroupBox GroupBox11{&GroupBox10, "GroupBox11", "Line type"};
  model::RadioButton RadioButton7{&GroupBox11, "RadioButton7", "Thin"};
  model::RadioButton RadioButton8{&GroupBox11, "RadioButton8", "Fat"};

  model::Button Button1{this, "Button1", "OK"};

  // Loads the settings store into the dialog. No store is kept yet, which is what a
  // missing key means: the language choice is disabled and every control keeps its
  // design state.
  void razm();

  // The language switches: "English" acts only while the language is "Rus", "Russian"
  // only while it is "Eng". The new language is kept only once its file has been
  // applied; a switch that fails selects the previous button again.
  void RadioButton3Click();
  void RadioButton4Click();

  // Applies the language file of `lan` ("Eng" or "Rus"; empty does nothing) through
  // onLandvibor; throws when no applier is set.
  void landvibor(const std::string& lan);
  // Set by the window: reads the language file of a code and applies its lines.
  std::function<void(const std::string& lan)> onLandvibor;

 private:
  void switchLanguage(const std::string& code, const std::string& from,
                      model::RadioButton& previous);
  std::string& language() { return targets_.Language ? *targets_.Language : ownLanguage_; }

  model::Services services_;
  OptionTargets targets_;
  std::string ownLanguage_;
  bool switching_ = false;
};

}  // namespace kaldren
