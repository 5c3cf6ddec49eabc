#pragma once
// The options dialog: the look of the chart pages, the tool bar, the management window
// at start and the language. Every box and button applies its effect to the main
// window the moment its state changes (there is no Cancel); the settings store is read
// once at the first showing (razm) and written when the main window closes (save).
#include <array>
#include <functional>
#include <string>

#include "model/chart.h"
#include "model/control.h"
#include "model/form.h"
#include "model/services.h"

namespace kaldren {

// What the options act on in the main window. The window fills it; a dialog made
// without a window (a test of the dialog alone) leaves entries empty and they are
// skipped.
struct OptionTargets {
  model::Chart* Chart1 = nullptr;  // "Schedule": legend, 3D view, line widths
  model::Chart* Chart2 = nullptr;  // the portraits' legends
  model::Chart* Chart3 = nullptr;
  // The portraits' "Show 2 schedules" (the lower chart and its group, laid out again)
  // and Thin/Fat (the portrait's width, the page's "Fat portait" set to match).
  std::function<void(bool on)> showPhaseLower, showPseudoLower;
  std::function<void(bool fat)> setPhaseFat, setPseudoFat;
  // The phase page's "Fat portait" box, set after a load.
  model::CheckBox* phaseFatPortrait = nullptr;
  // "5 Schedules": the charts' left edge (kept as FiveChartsLeft for the resize), the
  // time display, the pen of the five drawn curves.
  std::function<void(int left)> setFiveChartsLeft;
  std::function<void(bool on)> setFiveTimeVisible;
  std::function<void(int width)> setFiveLineWidth;
  std::string* Language = nullptr;  // AnalysisState's: "Eng", "Rus" or empty
  std::function<void(bool)> setToolBarVisible;
  std::function<void()> FormResize;
  // "Dark charts": every chart of the window dark or light.
  std::function<void(bool dark)> setDarkCharts;
  // "Value axes": the charts' axes in the columns' values also without a time base.
  std::function<void(bool on)> setValueAxes;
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

  // Every chart drawn dark (off at design).
  model::CheckBox CheckBox11{this, "CheckBox11", "Dark charts"};
  // The charts' axes in the columns' own values (off at design).
  model::CheckBox CheckBox12{this, "CheckBox12", "Value axes"};

  model::Button Button1{this, "Button1", "OK"};

  // ---- The store --------------------------------------------------------------
  // Loads the store into the dialog; its controls apply what they are set to. Without
  // the key the language choice is disabled and every control keeps its design state.
  // A value missing or of the wrong type stops the load with the store's message; what
  // was read before it stays applied.
  void razm();
  // "DarkCharts" and "ValueAxes", added after the others, read as off where a key lacks
  // them.
  // Writes the options into the store, when its key exists: all twenty, each Thin/Fat
  // pair as one choice (Thin 1, Fat 0 or Thin 0, Fat 1). After a load that stopped at a
  // missing or damaged value, the values it did not read keep what the key holds of
  // them well formed (read now) unless the user changed them, the damaged ones get
  // their controls' states, and a "Languages" of the wrong type the language shown: the
  // key is whole again, and the next start reads it without an error.
  void save();

  // ---- Handlers ---------------------------------------------------------------
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void CheckBox5Click();
  void CheckBox6Click();
  void CheckBox7Click();
  void CheckBox8Click();
  void CheckBox9Click();
  void CheckBox11Click();
  void CheckBox12Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton5Click();
  void RadioButton6Click();
  void RadioButton7Click();
  void RadioButton8Click();
  void RadioButton9Click();
  void RadioButton10Click();
  // The language switches: "English" acts only while the language is "Rus", "Russian"
  // only while it is "Eng". The new language is kept, and stored, only once its file
  // has been applied; a switch that fails selects the previous button again.
  void RadioButton3Click();
  void RadioButton4Click();
  void Button1Click();

  // Applies the language file of `lan` ("Eng" or "Rus"; empty does nothing) through
  // onLandvibor; throws when no applier is set.
  void landvibor(const std::string& lan);
  // Set by the window: reads the language file of a code and applies its lines.
  std::function<void(const std::string& lan)> onLandvibor;

  // The five charts' left edge for the "Schedules properties" state.
  static int fiveChartsLeftFor(bool properties) { return properties ? 204 : 139; }

 private:
  // The twenty booleans of the store, in the order they are read.
  struct StoredOption {
    const char* readName;   // as the loader asks for it
    const char* writeName;  // as the saver writes it (the same value: names ignore case)
    model::Control* control;
    int partner;         // the other button of a Thin/Fat pair, or -1
    bool added = false;  // added later: a key without it reads as off
  };
  static constexpr size_t kStored = 20;
  std::array<bool, kStored> states() const;
  void wire();
  void layout();
  void switchLanguage(const std::string& code, const std::string& from,
                      model::RadioButton& previous);
  void setSeriesWidth(model::Chart* chart, int width);
  void relayout();
  std::string& language() { return targets_.Language ? *targets_.Language : ownLanguage_; }
  // The code of the language button selected: "Eng" or "Rus".
  std::string shownLanguage() const;

  model::Services services_;
  OptionTargets targets_;
  std::string ownLanguage_;
  std::array<StoredOption, kStored> stored_;
  std::array<bool, kStored> loaded_{};
  // The states as the last load left them; a value whose state differs now was changed.
  std::array<bool, kStored> afterLoad_{};
  bool switching_ = false;
};

}  // namespace kaldren
