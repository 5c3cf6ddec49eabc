// The options loaded from the settings store at the first showing and stored when the
// main window closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/faulty_file_ops.h"
#include "data/test_files.h"
#include "data/text_lines.h"
#include "settings/reg_file.h"
#include "settings/reg_file_store.h"
#include "settings/settings_key.h"
#include "support/installed_key.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using model::SettingsValue;
using model::SettingsValues;
using testing::Harness;
using testing::installedKey;

// The names and values of one write, in order.
std::vector<std::pair<std::string, int>> written(const SettingsValues& w) {
  // A vector keeps order and duplicates, so comparing against it checks the sequence of the write
  // as well as its values. Only the number of each value is taken; a text value would not show its
  // text here.
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [name, v] : w) out.emplace_back(name, static_cast<int>(v.number));
  return out;
}

// The charts of every page.
std::vector<model::Chart*> everyChart(TForm1& f) {
  const auto five = f.fiveSchedules.charts();
  std::vector<model::Chart*> charts(five.begin(), five.end());
  for (model::Chart* c : {&f.schedule.Chart1, &f.phase.Chart2, &f.phase.Chart9,
                          &f.pseudoPhase.Chart3, &f.pseudoPhase.Chart10})
    charts.push_back(c);
  return charts;
}

// One run of the program against a scripted settings key. The key has to be in place before
// createAndShow, because the options are loaded at the first showing; by the time the constructor
// returns, the load has finished or stopped, and the tests look at h.messages and at the forms.
// The harness owns the form, so f is valid only as long as this object lives.
struct Started {
  Harness h;
  TForm1* f = nullptr;
  // With withKey false the key argument is ignored and the store is left without a key, which is a
  // different case from a key that exists and lacks some values.
  explicit Started(SettingsValues key, bool withKey = true) {
    if (withKey) h.settings.holds(std::move(key));
    f = &h.createAndShow();
  }
  // The save runs inside the form's dispatch, as an event would. AFailedSaveIsShownAndLosesNothing
  // depends on this: it expects a failing save among the shown messages, not as an exception
  // leaving close().
  void close() {
    f->dispatch([this] { f->FormClose(); });
  }
};

// No key at all is not an error: the load is skipped without a message, unlike a key with a
// missing boolean, which stops the load and reports the name. The store is never created on
// closing either, so writes stays empty even after an option was changed.
TEST(OptionsStore, WithoutTheKeyEverythingKeepsItsDesignState) {
  Started s({}, false);
  TForm1& f = *s.f;
  TForm4& o = *f.Form4;
  EXPECT_TRUE(s.h.messages.errors.empty());
  EXPECT_FALSE(o.RadioButton3.enabled());
  EXPECT_FALSE(o.RadioButton4.enabled());
  EXPECT_TRUE(o.RadioButton3.checked());
  EXPECT_EQ(f.state().Language, "");
  // The management window's option is on at design: it opens.
  EXPECT_EQ(s.h.windows.modalShown, std::vector<std::string>{"Management window"});
  EXPECT_TRUE(f.schedule.Chart1.legendVisible());
  EXPECT_FALSE(f.schedule.Chart1.view3D());
  EXPECT_TRUE(f.toolBarVisible());
  // 204 is the design position; a stored "5GRGraphsProperties" of 0 moves the five charts to 139,
  // as the table of EachStoredBooleanAppliesItsEffectAndIsStoredBack checks.
  EXPECT_EQ(f.fiveSchedules.Chart4.left(), 204);
  // The options still work for this run, and nothing is stored.
  o.CheckBox1.click();
  EXPECT_TRUE(f.schedule.Chart1.view3D());
  s.close();
  EXPECT_TRUE(s.h.settings.writes.empty());
  EXPECT_TRUE(s.h.messages.errors.empty());
}

TEST(OptionsStore, AnInstalledKeyIsWrittenBackWholeInTheSaversOrder) {
  Started s(installedKey());
  EXPECT_TRUE(s.h.messages.errors.empty());
  EXPECT_TRUE(s.f->Form4->RadioButton4.enabled());
  EXPECT_EQ(s.f->state().Language, "Eng");
  s.close();
  ASSERT_EQ(s.h.settings.writes.size(), 1u);
  // "Languages" is not written here: it is stored when the language is switched.
  EXPECT_EQ(written(s.h.settings.writes[0]),
            (std::vector<std::pair<std::string, int>>{{"HT", 0},
                                                      {"GraphLegend", 1},
                                                      {"Graph3D", 0},
                                                      {"PPLegend", 0},
                                                      {"PPPLegend", 0},
                                                      {"5GRGraphsProperties", 1},
                                                      {"5GRTimeShow", 1},
                                                      {"PP2GS", 0},
                                                      {"PPP2GS", 0},
                                                      {"ScreenForm", 1},
                                                      {"GraphLineTypeThin", 1},
                                                      {"GraphLineTypeFat", 0},
                                                      {"PPLineTypeThin", 1},
                                                      {"PPLineTypeFat", 0},
                                                      {"PPPLineTypeThin", 1},
                                                      {"PPPLineTypeFat", 0},
                                                      {"5GraphsLineTypeThin", 1},
                                                      {"5GraphsLineTypeFat", 0},
                                                      {"DarkCharts", 0},
                                                      {"ValueAxes", 0}}));
}

TEST(OptionsStore, EachStoredBooleanAppliesItsEffectAndIsStoredBack) {
  struct Case {
    const char* name;
    int value;
    std::function<void(TForm1&)> check;
  } cases[] = {
      {"ScreenForm", 0, [](TForm1& f) { EXPECT_FALSE(f.Form4->CheckBox10.checked()); }},
      {"HT", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.Form4->CheckBox3.checked());
         EXPECT_FALSE(f.toolBarVisible());
       }},
      {"GraphLegend", 0, [](TForm1& f) { EXPECT_FALSE(f.schedule.Chart1.legendVisible()); }},
      {"Graph3D", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.Form4->CheckBox1.checked());
         EXPECT_TRUE(f.schedule.Chart1.view3D());
       }},
      {"PPLegend", 1, [](TForm1& f) { EXPECT_TRUE(f.phase.Chart2.legendVisible()); }},
      {"PPPLegend", 1, [](TForm1& f) { EXPECT_TRUE(f.pseudoPhase.Chart3.legendVisible()); }},
      {"5GRGraphsProperties", 0,
       [](TForm1& f) {
         EXPECT_EQ(f.state().FiveChartsLeft, 139);
         for (model::Chart* c : f.fiveSchedules.charts()) {
           EXPECT_EQ(c->left(), 139);
           EXPECT_EQ(c->width(), 926 - 139);
         }
       }},
      {"5GRTimeShow", 0, [](TForm1& f) { EXPECT_FALSE(f.fiveSchedules.Label20.visible()); }},
      {"PP2GS", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.phase.Chart9.visible());
         EXPECT_TRUE(f.phase.GroupBox10.visible());
         EXPECT_EQ(f.phase.Chart2.height(), 629 / 3 * 2);
       }},
      {"PPP2GS", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.pseudoPhase.Chart10.visible());
         EXPECT_TRUE(f.pseudoPhase.GroupBox11.visible());
         EXPECT_EQ(f.pseudoPhase.Chart3.height(), 629 / 3 * 2);
       }},
      {"DarkCharts", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.Form4->CheckBox11.checked());
         for (model::Chart* c : everyChart(f)) EXPECT_TRUE(c->dark()) << c->name();
       }},
      {"ValueAxes", 1,
       [](TForm1& f) {
         EXPECT_TRUE(f.Form4->CheckBox12.checked());
         EXPECT_FALSE(f.schedule.Chart1.rightAxis().visible);  // no curve to read yet
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Started s(installedKey({{c.name, c.value}}));
    EXPECT_TRUE(s.h.messages.errors.empty());
    c.check(*s.f);
    s.close();
    ASSERT_EQ(s.h.settings.writes.size(), 1u);
    EXPECT_EQ(s.h.settings.find(c.name)->number, static_cast<uint32_t>(c.value));
  }
}

// "DarkCharts" came after the other values: a key without it reads as off, with no
// message, and the close writes the key whole with it.
TEST(OptionsStore, AKeyWithoutDarkChartsReadsAsLightAndGainsTheValue) {
  Started s(installedKey({}, {"DarkCharts"}));
  EXPECT_TRUE(s.h.messages.errors.empty());
  TForm4& o = *s.f->Form4;
  EXPECT_FALSE(o.CheckBox11.checked());
  for (model::Chart* c : everyChart(*s.f)) EXPECT_FALSE(c->dark()) << c->name();
  o.CheckBox11.click();
  for (model::Chart* c : everyChart(*s.f)) EXPECT_TRUE(c->dark()) << c->name();
  o.CheckBox11.click();
  EXPECT_FALSE(s.f->schedule.Chart1.dark());
  s.close();
  ASSERT_EQ(s.h.settings.writes.size(), 1u);
  EXPECT_EQ(written(s.h.settings.writes[0])[18], (std::pair<std::string, int>{"DarkCharts", 0}));
  EXPECT_EQ(written(s.h.settings.writes[0]).size(), 20u);
}

// "ValueAxes" came after "DarkCharts": a key without it reads as off and gains it.
TEST(OptionsStore, AKeyWithoutValueAxesReadsAsOffAndGainsTheValue) {
  Started s(installedKey({}, {"ValueAxes"}));
  EXPECT_TRUE(s.h.messages.errors.empty());
  EXPECT_FALSE(s.f->Form4->CheckBox12.checked());
  s.f->Form4->CheckBox12.click();
  s.close();
  ASSERT_EQ(s.h.settings.writes.size(), 1u);
  EXPECT_EQ(written(s.h.settings.writes[0]).back(), (std::pair<std::string, int>{"ValueAxes", 1}));
}

TEST(OptionsStore, TheManagementWindowFollowsItsStoredOption) {
  for (int on : {0, 1}) {
    Started s(installedKey({{"ScreenForm", on}}));
    // The expected count is the option itself: 0 means no modal window was shown, 1 means exactly
    // one.
    EXPECT_EQ(s.h.windows.modalShown.size(), static_cast<size_t>(on));
  }
}

TEST(OptionsStore, NamesAreMatchedWithoutRegardToCase) {
  // Written by this program as "PPLegend", asked for as "PPlegend"; any spelling counts.
  SettingsValues key = installedKey({}, {"PPLegend", "HT"});
  // The usual spellings were left out of the key above, so these lower-case entries are the only
  // ones a lookup can find. A lookup that minded case would report "PPLegend" or "HT" as missing
  // and stop the load.
  key.emplace_back("pplegend", SettingsValue::ofNumber(1));
  key.emplace_back("ht", SettingsValue::ofNumber(1));
  Started s(key);
  EXPECT_TRUE(s.h.messages.errors.empty());
  EXPECT_TRUE(s.f->phase.Chart2.legendVisible());
  EXPECT_FALSE(s.f->toolBarVisible());
}

// Thin is set before Fat; a radio button set off is only cleared. A pair is stored as one
// choice: two zeros load with both buttons cleared and are stored as Thin 0, Fat 1.
TEST(OptionsStore, ThinAndFatPairs) {
  struct Pair {
    const char *thin, *fat;
    model::RadioButton TForm4::*thinButton;
    model::RadioButton TForm4::*fatButton;
    std::function<int(TForm1&)> width;
  } pairs[] = {
      {"GraphLineTypeThin", "GraphLineTypeFat", &TForm4::RadioButton1, &TForm4::RadioButton2,
       [](TForm1& f) { return f.schedule.Series5.penWidth(); }},
      {"PPLineTypeThin", "PPLineTypeFat", &TForm4::RadioButton5, &TForm4::RadioButton6,
       [](TForm1& f) { return f.phase.Chart2.seriesAt(0).penWidth(); }},
      {"PPPLineTypeThin", "PPPLineTypeFat", &TForm4::RadioButton7, &TForm4::RadioButton8,
       [](TForm1& f) { return f.pseudoPhase.Chart3.seriesAt(0).penWidth(); }},
      {"5GraphsLineTypeThin", "5GraphsLineTypeFat", &TForm4::RadioButton9, &TForm4::RadioButton10,
       [](TForm1& f) { return f.fiveSchedules.Chart8.seriesAt(4).penWidth(); }},
  };
  struct Stored {
    int thin, fat;
    bool thinOn, fatOn;
    int width;
    int savedThin, savedFat;
  } stored[] = {
      {1, 0, true, false, 1, 1, 0},
      {0, 1, false, true, 2, 0, 1},
      {1, 1, false, true, 2, 0, 1},
      {0, 0, false, false, 1, 0, 1},
  };
  for (const Pair& p : pairs) {
    for (const Stored& v : stored) {
      SCOPED_TRACE(std::string(p.thin) + " " + std::to_string(v.thin) + ", fat " +
                   std::to_string(v.fat));
      Started s(installedKey({{p.thin, v.thin}, {p.fat, v.fat}}));
      TForm1& f = *s.f;
      EXPECT_EQ(((*f.Form4).*p.thinButton).checked(), v.thinOn);
      EXPECT_EQ(((*f.Form4).*p.fatButton).checked(), v.fatOn);
      EXPECT_EQ(p.width(f), v.width);
      s.close();
      EXPECT_EQ(s.h.settings.find(p.thin)->number, static_cast<uint32_t>(v.savedThin));
      EXPECT_EQ(s.h.settings.find(p.fat)->number, static_cast<uint32_t>(v.savedFat));
    }
  }
}

// The phase and pseudo-phase pages have a Fat box of their own beside the radio buttons. The box
// must follow its own pair only, which is why the second and third rows set one pair fat and leave
// the other thin.
TEST(OptionsStore, ThePortraitsFatBoxesFollowTheirStoredPairs) {
  struct Case {
    int ppThin, ppFat, pppThin, pppFat;
    bool phaseBox, pseudoBox;
  } cases[] = {
      {1, 0, 1, 0, false, false},
      {0, 1, 1, 0, true, false},
      {1, 0, 0, 1, false, true},
      {0, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    Started s(installedKey({{"PPLineTypeThin", c.ppThin},
                            {"PPLineTypeFat", c.ppFat},
                            {"PPPLineTypeThin", c.pppThin},
                            {"PPPLineTypeFat", c.pppFat}}));
    TForm1& f = *s.f;
    EXPECT_EQ(f.phase.CheckBox4.checked(), c.phaseBox);
    EXPECT_EQ(f.pseudoPhase.CheckBox8.checked(), c.pseudoBox);
    // Both cleared stays both cleared: the boxes' state did not change, so they chose
    // nothing.
    EXPECT_EQ(f.Form4->RadioButton5.checked(), c.ppThin && !c.ppFat);
    EXPECT_EQ(f.Form4->RadioButton7.checked(), c.pppThin && !c.pppFat);
  }
}

// The load reads value by value and applies as it goes, so a missing one leaves the earlier
// options applied and the later ones at design. The key asks for a language, 3D, the second phase
// chart and the management window; only 3D comes before "5GRTimeShow", so only 3D may take effect.
TEST(OptionsStore, AMissingBooleanStopsTheLoadAndTheFirstShowing) {
  Harness h;
  h.settings.holds(
      installedKey({{"Graph3D", 1}, {"PP2GS", 1}, {"ScreenForm", 1}}, {"5GRTimeShow"}, "Rus"));
  h.create();
  std::vector<std::string> applied;
  // The hook has to be set after the form is created and before it is shown, since the language
  // would be applied during the first showing. That is why this test does the steps by hand and
  // does not use Started.
  h.form->Form4->onLandvibor = [&](const std::string& lan) { applied.push_back(lan); };
  // The pages get their size here because showMain is called directly; the height of 629 checked
  // at the end comes from these bounds.
  for (model::Page* p : h.form->PageControl1.pages()) p->setBounds(0, 0, 926, 629);
  showMain(*h.form);
  TForm1& f = *h.form;
  EXPECT_EQ(h.messages.errors, std::vector<std::string>{"Failed to get data for '5GRTimeShow'"});
  EXPECT_TRUE(f.schedule.Chart1.view3D());     // read before it
  EXPECT_FALSE(f.phase.Chart9.visible());      // after it: design state
  EXPECT_TRUE(applied.empty());                // no language file
  EXPECT_TRUE(h.windows.modalShown.empty());   // no management window
  EXPECT_EQ(f.schedule.Chart1.height(), 629);  // the resize still ran
}

TEST(OptionsStore, AfterAStoppedLoadTheWholeKeyIsWrittenAndNothingStoredIsLost) {
  // Stops at "PPLineTypeFat": the values before it were read, the rest were not.
  Started s(
      installedKey({{"PPLineTypeThin", 0}, {"PP2GS", 1}, {"DarkCharts", 1}}, {"PPLineTypeFat"}));
  TForm1& f = *s.f;
  ASSERT_EQ(s.h.messages.errors,
            std::vector<std::string>{"Failed to get data for 'PPLineTypeFat'"});
  // The user changes one unread value, leaves another.
  f.Form4->CheckBox9.click();  // "PPP2GS" on
  s.close();
  ASSERT_EQ(s.h.settings.writes.size(), 1u);
  // The pair that stopped the load is both cleared: stored as Fat. "PP2GS" 1 was never
  // read, and the design state did not overwrite it.
  EXPECT_EQ(written(s.h.settings.writes[0]),
            (std::vector<std::pair<std::string, int>>{{"HT", 0},
                                                      {"GraphLegend", 1},
                                                      {"Graph3D", 0},
                                                      {"PPLegend", 0},
                                                      {"PPPLegend", 0},
                                                      {"5GRGraphsProperties", 1},
                                                      {"5GRTimeShow", 1},
                                                      {"PP2GS", 1},
                                                      {"PPP2GS", 1},
                                                      {"ScreenForm", 1},
                                                      {"GraphLineTypeThin", 1},
                                                      {"GraphLineTypeFat", 0},
                                                      {"PPLineTypeThin", 0},
                                                      {"PPLineTypeFat", 1},
                                                      {"PPPLineTypeThin", 1},
                                                      {"PPPLineTypeFat", 0},
                                                      {"5GraphsLineTypeThin", 1},
                                                      {"5GraphsLineTypeFat", 0},
                                                      {"DarkCharts", 1},
                                                      {"ValueAxes", 0}}));
  // The next start reads the key whole.
  Started again(s.h.settings.values);
  EXPECT_TRUE(again.h.messages.errors.empty());
  EXPECT_TRUE(again.f->phase.Chart9.visible());
  EXPECT_TRUE(again.f->pseudoPhase.Chart10.visible());
  EXPECT_EQ(again.f->phase.Chart2.seriesAt(0).penWidth(), 2);
  EXPECT_TRUE(again.f->Form4->CheckBox11.checked());
}

TEST(OptionsStore, AChoiceInAnUnreadPairWritesThePairWhole) {
  Started s(
      installedKey({{"5GraphsLineTypeThin", 0}, {"5GraphsLineTypeFat", 1}}, {"PPPLineTypeThin"}));
  ASSERT_EQ(s.h.messages.errors,
            std::vector<std::string>{"Failed to get data for 'PPPLineTypeThin'"});
  s.f->pseudoPhase.CheckBox8.click();  // "Fat portait": selects the pair's Fat
  s.close();
  EXPECT_EQ(s.h.settings.find("PPPLineTypeThin")->number, 0u);
  EXPECT_EQ(s.h.settings.find("PPPLineTypeFat")->number, 1u);
  // Unread and left alone: as the key held it.
  EXPECT_EQ(s.h.settings.find("5GraphsLineTypeThin")->number, 0u);
  EXPECT_EQ(s.h.settings.find("5GraphsLineTypeFat")->number, 1u);
  EXPECT_EQ(written(s.h.settings.writes[0]).size(), 20u);
}

// A key on disk with one value damaged or missing: the first start shows the error, the
// close writes the key whole (every value well formed, the damaged one with its
// control's state, every other one as the file held it or as the user set it), and the
// second start shows no error and the options of before.
TEST(OptionsStore, ADamagedKeyHealsAtTheNextClose) {
  struct Case {
    const char* what;
    const char* line;  // the value's line in the file, or empty for none
    const char* name;  // the value damaged
    const char* message;
  } cases[] = {
      {"a value missing", "", "PPLegend", "Failed to get data for 'PPlegend'"},
      {"a text for a number", "\"5GRTimeShow\"=\"0\"", "5GRTimeShow",
       "Invalid data type for '5GRTimeShow'"},
      {"a dword with a digit missing", "\"Graph3D\"=dword:0000001", "Graph3D",
       "Invalid data type for 'Graph3D'"},
      {"a dword with a digit too many", "\"HT\"=dword:000000001", "HT",
       "Invalid data type for 'HT'"},
      {"binary data for a number", "\"GraphLineTypeFat\"=hex:01,00,00,00", "GraphLineTypeFat",
       "Invalid data type for 'GraphLineTypeFat'"},
      {"a number for the language", "\"Languages\"=dword:00000001", "Languages",
       "Invalid data type for 'Languages'"},
      {"a text for the dark charts", "\"DarkCharts\"=\"1\"", "DarkCharts",
       "Invalid data type for 'DarkCharts'"},
  };
  // Not at their design states: these must come through.
  const std::map<std::string, int> stored = {
      {"ScreenForm", 0},         {"GraphLegend", 0},    {"PP2GS", 1},
      {"PPPLineTypeThin", 0},    {"PPPLineTypeFat", 1}, {"5GraphsLineTypeThin", 1},
      {"5GraphsLineTypeFat", 1}, {"DarkCharts", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n";
    for (const auto& [name, value] : installedKey(stored)) {
      if (name == c.name) {
        if (*c.line) text += std::string(c.line) + "\r\n";
        continue;
      }
      text += formatRegValue(name, value) + "\r\n";
    }
    const std::string path = dir.write("Kaldren System.reg", text);
    {
      RegFileStore store(path);
      Harness h;
      h.services.settings = &store;
      TForm1& f = h.createAndShow();
      EXPECT_EQ(h.messages.errors, std::vector<std::string>{c.message});
      f.Form4->CheckBox5.click();  // "PPPLegend" on
      f.dispatch([&] { f.FormClose(); });
      EXPECT_EQ(h.messages.errors.size(), 1u);
    }
    // Every value once and well typed.
    const SettingsValues key = RegFileStore(path).readKey();
    ASSERT_EQ(key.size(), 21u) << readFileBytes(path);
    for (const auto& [name, value] : key)
      EXPECT_EQ(value.type,
                name == "Languages" ? SettingsValue::Type::Text : SettingsValue::Type::Number)
          << name;
    RegFileStore store(path);
    Harness h;
    h.services.settings = &store;
    TForm1& f = h.createAndShow();
    EXPECT_TRUE(h.messages.errors.empty());
    EXPECT_EQ(f.state().Language, "Eng");
    TForm4& o = *f.Form4;
    EXPECT_FALSE(o.CheckBox10.checked());
    EXPECT_FALSE(f.schedule.Chart1.legendVisible());
    EXPECT_TRUE(f.phase.Chart9.visible());
    EXPECT_TRUE(o.RadioButton8.checked());
    EXPECT_TRUE(o.RadioButton10.checked());  // both 1: Fat, and stored so
    EXPECT_TRUE(o.CheckBox5.checked());      // as the user set it
    EXPECT_EQ(f.schedule.Chart1.dark(), std::string(c.name) != "DarkCharts");
    // The damaged value was stored with its control's state, the design state here (the
    // language: the English the dialog shows).
    for (const auto& [name, value] : installedKey()) {
      if (name != c.name) continue;
      const auto it = std::find_if(key.begin(), key.end(), [&](const auto& nv) {
        return foldValueName(nv.first) == foldValueName(name);
      });
      ASSERT_NE(it, key.end());
      EXPECT_EQ(it->second, value) << name;
    }
    f.dispatch([&] { f.FormClose(); });
    EXPECT_TRUE(h.messages.errors.empty());
  }
}

// A value of the wrong type stops the load just as a missing one does, with a message of its own.
// graph3d tells how far the load came: "Languages" is read before "Graph3D", so 3D stays off in
// the first case, while "PP2GS" is read after it.
TEST(OptionsStore, AValueOfTheWrongTypeStopsTheLoad) {
  struct Case {
    SettingsValues key;
    const char* message;
    bool graph3d;
  } cases[] = {
      {[] {
         SettingsValues k = installedKey({{"Graph3D", 1}});
         // This relies on installedKey putting "Languages" first, as does the erase in
         // AnAbsentLanguageReadsAsEmpty.
         k[0].second = SettingsValue::ofNumber(1);  // "Languages" as a number
         return k;
       }(),
       "Invalid data type for 'Languages'", false},
      {[] {
         SettingsValues k = installedKey({{"Graph3D", 1}}, {"PP2GS"});
         // The text "1" would convert to a number; it is refused all the same, because the type is
         // checked and not the content.
         k.emplace_back("PP2GS", SettingsValue::ofText("1"));
         return k;
       }(),
       "Invalid data type for 'PP2GS'", true},
  };
  for (const Case& c : cases) {
    Started s(c.key);
    EXPECT_EQ(s.h.messages.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(s.f->schedule.Chart1.view3D(), c.graph3d);
    EXPECT_TRUE(s.h.windows.modalShown.empty());
  }
}

// The language is the exception among the values: when it is absent the load goes on with an empty
// string. The management window opening shows that the load ran to its end.
TEST(OptionsStore, AnAbsentLanguageReadsAsEmpty) {
  SettingsValues key = installedKey();
  key.erase(key.begin());
  Started s(key);
  EXPECT_TRUE(s.h.messages.errors.empty());
  EXPECT_EQ(s.f->state().Language, "");
  EXPECT_EQ(s.h.windows.modalShown.size(), 1u);
}

// The click turns 3D off, so a save that got through would store 0; the 1 found at the end proves
// the key was not touched. The message names "HT" because it is the first value of the write, not
// because it was the one changed.
TEST(OptionsStore, AFailedSaveIsShownAndLosesNothing) {
  Started s(installedKey({{"Graph3D", 1}}));
  s.f->Form4->CheckBox1.click();
  // Set only after the showing, so that the failure belongs to the save on closing.
  s.h.settings.failWrites = true;
  s.close();
  EXPECT_EQ(s.h.messages.errors,
            std::vector<std::string>{"Failed to set data for 'HT': Cannot write file "
                                     "\"settings\". Read-only file system"});
  EXPECT_EQ(s.h.settings.find("Graph3D")->number, 1u);
}

// The settings file on disk, its write failed at each step as the window closes: the
// message names the value, the file and the system's reason, and the file keeps the
// options of before.
TEST(OptionsStore, AFailedWriteOfTheSettingsFileOnClosingLeavesTheFile) {
  testing::TempDir dir;
  const std::string path = dir.write("Kaldren System.reg",
                                     "Windows Registry Editor Version 5.00\r\n\r\n"
                                     "[HKEY_CURRENT_USER\\SoftWare\\Kaldren System]\r\n");
  // The store never creates its file, so the bare header had to be written first. This fills the
  // key through an ordinary store, without faults.
  RegFileStore(path).writeKey(installedKey());
  const std::string before = readFileBytes(path);
  // The size of the old file serves as the size of the new one: a number is always stored with
  // eight digits, so turning 3D on changes a digit and not the length.
  for (const auto& fault : testing::everyWriteFault(before.size(), 0)) {
    SCOPED_TRACE(fault.name);
    testing::FaultyFileOps ops(fault);
    RegFileStore store(path, ops);
    Harness h;
    // The harness keeps a plain pointer to the store. Store and file operations are declared
    // before it so that they are destroyed after it.
    h.services.settings = &store;
    TForm1& f = h.createAndShow();
    f.Form4->CheckBox1.click();  // 3D on, to be stored
    f.dispatch([&] { f.FormClose(); });
    // Proves that the planned fault was really reached; without this a fault that never fired
    // could go unnoticed.
    EXPECT_TRUE(ops.failed());
    EXPECT_EQ(h.messages.errors,
              std::vector<std::string>{"Failed to set data for 'HT': " +
                                       testing::writeFailureText(path, fault.error)});
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(ops.tempsLeft(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kaldren
