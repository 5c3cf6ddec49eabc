#include "settings/options_form.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "base/error.h"
#include "model/settings_store.h"
#include "settings/settings_key.h"

namespace kaldren {

using namespace model;

namespace {

bool isOn(const Control* c) {
  return c->kind() == Kind::CheckBox ? static_cast<const CheckBox*>(c)->checked()
                                     : static_cast<const RadioButton*>(c)->checked();
}

void setOn(Control* c, bool on) {
  if (c->kind() == Kind::CheckBox)
    static_cast<CheckBox*>(c)->setChecked(on);
  else
    static_cast<RadioButton*>(c)->setChecked(on);
}

// The order the saver writes them in, by their index in the loader's order.
constexpr size_t kSaveOrder[] = {1, 2, 3,  4,  5,  6,  7,  16, 17, 0,
                                 8, 9, 10, 11, 12, 13, 14, 15, 18, 19};

}  // namespace

TForm4::TForm4(Dispatcher* dispatcher, Services services, OptionTargets targets)
    : Form("TForm4", "Options", dispatcher),
      services_(services),
      targets_(std::move(targets)),
      stored_{{
          {"ScreenForm", "ScreenForm", &CheckBox10, -1},
          {"HT", "HT", &CheckBox3, -1},
          {"GraphLegend", "GraphLegend", &CheckBox2, -1},
          {"Graph3D", "Graph3D", &CheckBox1, -1},
          {"PPlegend", "PPLegend", &CheckBox4, -1},
          {"PPPlegend", "PPPLegend", &CheckBox5, -1},
          {"5GRGraphsProperties", "5GRGraphsProperties", &CheckBox6, -1},
          {"5GRTimeShow", "5GRTimeShow", &CheckBox7, -1},
          {"GraphLineTypeThin", "GraphLineTypeThin", &RadioButton1, 9},
          {"GraphLineTypeFat", "GraphLineTypeFat", &RadioButton2, 8},
          {"PPLineTypeThin", "PPLineTypeThin", &RadioButton5, 11},
          {"PPLineTypeFat", "PPLineTypeFat", &RadioButton6, 10},
          {"PPPLineTypeThin", "PPPLineTypeThin", &RadioButton7, 13},
          {"PPPLineTypeFat", "PPPLineTypeFat", &RadioButton8, 12},
          {"5GraphsLineTypeThin", "5GraphsLineTypeThin", &RadioButton9, 15},
          {"5GraphsLineTypeFat", "5GraphsLineTypeFat", &RadioButton10, 14},
          {"PP2GS", "PP2GS", &CheckBox8, -1},
          {"PPP2GS", "PPP2GS", &CheckBox9, -1},
          {"DarkCharts", "DarkCharts", &CheckBox11, -1, true},
          {"ValueAxes", "ValueAxes", &CheckBox12, -1, true},
      }} {
  setClientSize(525, 319);
  setFixedSize(true);
  setBackground({227, 242, 251});
  setPlacement(Placement::OwnerCentre);
  layout();
  // Design states, before the handlers: they agree with the main window's design.
  RadioButton3.setChecked(true);
  CheckBox10.setChecked(true);
  CheckBox2.setChecked(true);
  RadioButton1.setChecked(true);
  RadioButton9.setChecked(true);
  CheckBox6.setChecked(true);
  CheckBox7.setChecked(true);
  RadioButton5.setChecked(true);
  RadioButton7.setChecked(true);
  afterLoad_ = states();
  wire();
}

void TForm4::layout() {
  // Three groups above, two below, "OK" in the corner.
  GroupBox8.setBounds(8, 6, 181, 148);
  GroupBox3.setBounds(8, 18, 165, 58);
  RadioButton3.setBounds(10, 16, 148, 17);
  RadioButton4.setBounds(10, 35, 148, 17);
  GroupBox7.setBounds(8, 82, 165, 58);
  CheckBox3.setBounds(10, 16, 150, 17);
  CheckBox10.setBounds(10, 35, 150, 17);

  GroupBox4.setBounds(197, 6, 140, 148);
  GroupBox1.setBounds(8, 18, 124, 58);
  CheckBox2.setBounds(10, 16, 108, 17);
  CheckBox1.setBounds(10, 35, 108, 17);
  GroupBox2.setBounds(8, 82, 124, 58);
  RadioButton1.setBounds(10, 16, 108, 17);
  RadioButton2.setBounds(10, 35, 108, 17);

  GroupBox13.setBounds(345, 6, 172, 148);
  GroupBox14.setBounds(8, 18, 156, 58);
  RadioButton9.setBounds(10, 16, 140, 17);
  RadioButton10.setBounds(10, 35, 140, 17);
  CheckBox6.setBounds(12, 90, 156, 17);
  CheckBox7.setBounds(12, 113, 156, 17);

  // The two portraits alike.
  GroupBox5.setBounds(8, 162, 250, 114);
  GroupBox10.setBounds(267, 162, 250, 114);
  for (auto [visual, legend, lower, lineType, thin, fat] :
       {std::tuple{&GroupBox9, &CheckBox4, &CheckBox8, &GroupBox6, &RadioButton5, &RadioButton6},
        std::tuple{&GroupBox12, &CheckBox5, &CheckBox9, &GroupBox11, &RadioButton7,
                   &RadioButton8}}) {
    // The line type's buttons wide enough for the Russian "Толстая".
    visual->setBounds(8, 18, 136, 86);
    legend->setBounds(10, 22, 122, 17);
    lower->setBounds(10, 50, 122, 17);
    lineType->setBounds(150, 18, 92, 86);
    thin->setBounds(10, 22, 76, 17);
    fat->setBounds(10, 50, 76, 17);
  }

  CheckBox11.setBounds(16, 290, 200, 17);
  CheckBox12.setBounds(224, 290, 200, 17);
  Button1.setBounds(442, 286, 75, 25);
}

void TForm4::wire() {
  CheckBox1.onClick = [this] { CheckBox1Click(); };
  CheckBox2.onClick = [this] { CheckBox2Click(); };
  CheckBox3.onClick = [this] { CheckBox3Click(); };
  CheckBox4.onClick = [this] { CheckBox4Click(); };
  CheckBox5.onClick = [this] { CheckBox5Click(); };
  CheckBox6.onClick = [this] { CheckBox6Click(); };
  CheckBox7.onClick = [this] { CheckBox7Click(); };
  CheckBox8.onClick = [this] { CheckBox8Click(); };
  CheckBox9.onClick = [this] { CheckBox9Click(); };
  CheckBox11.onClick = [this] { CheckBox11Click(); };
  CheckBox12.onClick = [this] { CheckBox12Click(); };
  RadioButton1.onClick = [this] { RadioButton1Click(); };
  RadioButton2.onClick = [this] { RadioButton2Click(); };
  RadioButton3.onClick = [this] { RadioButton3Click(); };
  RadioButton4.onClick = [this] { RadioButton4Click(); };
  RadioButton5.onClick = [this] { RadioButton5Click(); };
  RadioButton6.onClick = [this] { RadioButton6Click(); };
  RadioButton7.onClick = [this] { RadioButton7Click(); };
  RadioButton8.onClick = [this] { RadioButton8Click(); };
  RadioButton9.onClick = [this] { RadioButton9Click(); };
  RadioButton10.onClick = [this] { RadioButton10Click(); };
  Button1.onClick = [this] { Button1Click(); };
}

std::array<bool, TForm4::kStored> TForm4::states() const {
  std::array<bool, kStored> s{};
  for (size_t i = 0; i < kStored; ++i) s[i] = isOn(stored_[i].control);
  return s;
}

// ---- The store ------------------------------------------------------------------

void TForm4::razm() {
  loaded_.fill(false);
  SettingsStore* store = services_.settings;
  if (!store || !store->keyExists()) {
    RadioButton3.setEnabled(false);
    RadioButton4.setEnabled(false);
    afterLoad_ = states();
    return;
  }
  // However the load ends, what it left is the base that later changes are told from.
  struct AfterLoad {
    TForm4& f;
    ~AfterLoad() { f.afterLoad_ = f.states(); }
  } after{*this};

  SettingsKey key(*store);
  language() = key.readString("Languages");
  for (size_t i = 0; i < kStored; ++i) {
    // A radio button set off is only cleared and runs no handler; so Thin is set
    // before Fat, and a pair stored as two zeros leaves both cleared.
    const StoredOption& o = stored_[i];
    setOn(o.control, o.added ? key.readBoolOr(o.readName, false) : key.readBool(o.readName));
    loaded_[i] = true;
  }
  key.close();
  if (targets_.phaseFatPortrait) targets_.phaseFatPortrait->setChecked(RadioButton6.checked());
}

std::string TForm4::shownLanguage() const { return RadioButton4.checked() ? "Rus" : "Eng"; }

void TForm4::save() {
  SettingsStore* store = services_.settings;
  if (!store || !store->keyExists()) return;
  const std::array<bool, kStored> now = states();
  auto changedSinceLoad = [&](size_t i) { return now[i] != afterLoad_[i]; };
  // A load that stopped at a missing or damaged value read nothing after it: what the
  // key holds of those is read now, so that the key is written whole and loses nothing.
  std::map<std::string, SettingsValue> held;  // by folded name
  const bool loadedAll = std::all_of(loaded_.begin(), loaded_.end(), [](bool b) { return b; });
  if (!loadedAll) {
    try {
      for (auto& [name, value] : store->readKey()) held[foldValueName(name)] = value;
    } catch (const Error&) {
      // Nothing is kept from a key that cannot be read; the write says what is wrong.
    }
  }
  // Each option as it is to be stored: its control's state, or what the key holds well
  // formed of a value that was not read and that the user left alone. A pair the user
  // chose in counts as changed whole: both buttons are that choice.
  std::array<bool, kStored> toStore = now;
  for (size_t i = 0; i < kStored; ++i) {
    const StoredOption& o = stored_[i];
    const bool pairChanged = o.partner >= 0 && changedSinceLoad(static_cast<size_t>(o.partner));
    if (loaded_[i] || changedSinceLoad(i) || pairChanged) continue;
    const auto it = held.find(foldValueName(o.readName));
    if (it != held.end() && it->second.type == SettingsValue::Type::Number)
      toStore[i] = it->second.number != 0;
  }
  SettingsKey key(*store);
  for (size_t i : kSaveOrder) {
    const StoredOption& o = stored_[i];
    bool on = toStore[i];
    if (o.partner >= 0) {
      // One choice of two, as a load would make it (Fat wins over Thin): Thin alone is
      // Thin, anything else is Fat, so a pair with both cleared is stored as Thin 0, Fat 1
      // and a stored pair is never both 0.
      const size_t thin = std::min(i, static_cast<size_t>(o.partner));
      const size_t fat = std::max(i, static_cast<size_t>(o.partner));
      const bool thinChosen = toStore[thin] && !toStore[fat];
      on = i == thin ? thinChosen : !thinChosen;
    }
    key.writeBool(o.writeName, on);
  }
  // "Languages" is stored when it is switched; one of the wrong type is written with the
  // language the dialog shows, so that the next start reads the key without an error.
  if (const auto it = held.find(foldValueName("Languages"));
      it != held.end() && it->second.type != SettingsValue::Type::Text)
    key.writeString("Languages", !language().empty() ? language() : shownLanguage());
  key.close();
}

// ---- Handlers -------------------------------------------------------------------

void TForm4::relayout() {
  if (targets_.FormResize) targets_.FormResize();
}

void TForm4::setSeriesWidth(Chart* chart, int width) {
  if (!chart) return;
  for (const auto& s : chart->series()) s->setPenWidth(width);
}

// The legends, the 3D view and the tool bar follow their boxes' states, which start in
// agreement with them.
void TForm4::CheckBox1Click() {
  if (targets_.Chart1) targets_.Chart1->setView3D(CheckBox1.checked());
}

void TForm4::CheckBox2Click() {
  if (targets_.Chart1) targets_.Chart1->setLegendVisible(CheckBox2.checked());
}

void TForm4::CheckBox3Click() {
  if (targets_.setToolBarVisible) targets_.setToolBarVisible(!CheckBox3.checked());
  relayout();
}

void TForm4::CheckBox4Click() {
  if (targets_.Chart2) targets_.Chart2->setLegendVisible(CheckBox4.checked());
}

void TForm4::CheckBox5Click() {
  if (targets_.Chart3) targets_.Chart3->setLegendVisible(CheckBox5.checked());
}

void TForm4::CheckBox6Click() {
  const int left = fiveChartsLeftFor(CheckBox6.checked());
  if (targets_.setFiveChartsLeft) targets_.setFiveChartsLeft(left);
  relayout();
}

void TForm4::CheckBox7Click() {
  if (targets_.setFiveTimeVisible) targets_.setFiveTimeVisible(CheckBox7.checked());
}

void TForm4::CheckBox8Click() {
  if (targets_.showPhaseLower) targets_.showPhaseLower(CheckBox8.checked());
  relayout();
}

void TForm4::CheckBox9Click() {
  if (targets_.showPseudoLower) targets_.showPseudoLower(CheckBox9.checked());
  relayout();
}

void TForm4::CheckBox11Click() {
  if (targets_.setDarkCharts) targets_.setDarkCharts(CheckBox11.checked());
}

void TForm4::CheckBox12Click() {
  if (targets_.setValueAxes) targets_.setValueAxes(CheckBox12.checked());
}

void TForm4::RadioButton1Click() { setSeriesWidth(targets_.Chart1, 1); }
void TForm4::RadioButton2Click() { setSeriesWidth(targets_.Chart1, 2); }

// The portrait's box "Fat portait" follows the pair; its own handler selects the pair's
// button, which is already selected then, so neither side runs twice.
void TForm4::RadioButton5Click() {
  if (targets_.setPhaseFat) targets_.setPhaseFat(false);
}

void TForm4::RadioButton6Click() {
  if (targets_.setPhaseFat) targets_.setPhaseFat(true);
}

void TForm4::RadioButton7Click() {
  if (targets_.setPseudoFat) targets_.setPseudoFat(false);
}

void TForm4::RadioButton8Click() {
  if (targets_.setPseudoFat) targets_.setPseudoFat(true);
}

void TForm4::RadioButton9Click() {
  if (targets_.setFiveLineWidth) targets_.setFiveLineWidth(1);
}

void TForm4::RadioButton10Click() {
  if (targets_.setFiveLineWidth) targets_.setFiveLineWidth(2);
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
  SettingsStore* store = services_.settings;
  if (!store || !store->keyExists()) return;
  SettingsKey key(*store);
  key.writeString("Languages", code);
  key.close();
}

void TForm4::landvibor(const std::string& lan) {
  if (lan.empty()) return;
  if (!onLandvibor) throw Error("The language files cannot be applied yet in this version.");
  onLandvibor(lan);
}

void TForm4::Button1Click() {
  if (services_.windows) services_.windows->closeModal(*this);
}

}  // namespace kaldren
