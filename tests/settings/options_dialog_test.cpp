// The options dialog as the user works it: its window and groups, each control's effect
// on the main window, the portraits' "Fat portait" boxes, the language buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/error.h"
#include "support/installed_key.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using model::SettingsValue;
using testing::Harness;
using testing::installedKey;

// Creates the application's forms on scripted services, clicks the options dialog's controls and
// checks what changes in the main window, the settings and the recorded messages. The base fixture
// supplies a settings key, creates the forms and lays out the main one. LanguageButtons builds on
// it, replacing the step that applies a language with a recorder that can be told to fail, then
// shows the main window. The start-up tests make a harness of their own, because the stored
// language has to be in place before the forms are created and shown.
class OptionsDialog : public ::testing::Test {
 protected:
  OptionsDialog() {
    // The stored key comes before create(), so the start-up finds the options it is to use.
    h.settings.holds(installedKey());
    h.create();
    // Both pointers only refer to forms the harness holds, so they are good for as long as h is.
    o = h.form->Form4.get();
    f = h.form.get();
    // The pages get a fixed size and FormResize() then lays out their contents from it. The
    // expected sizes in the tests below follow from 926 by 629.
    for (model::Page* p : f->PageControl1.pages()) p->setBounds(0, 0, 926, 629);
    f->FormResize();
  }
  Harness h;
  TForm1* f = nullptr;
  TForm4* o = nullptr;
};

TEST_F(OptionsDialog, IsAFixedLightBlueWindowShownByItsCommand) {
  EXPECT_EQ(o->caption(), "Options");
  EXPECT_EQ(o->clientWidth(), 525);
  EXPECT_EQ(o->clientHeight(), 319);
  EXPECT_TRUE(o->fixedSize());
  EXPECT_EQ(o->background(), (model::Color{227, 242, 251}));
  ASSERT_TRUE(f->OptionsAction.enabled());
  // The command is run as the user would run it; the scripted windows record the caption of the
  // dialog shown.
  f->OptionsAction.userExecute();
  EXPECT_EQ(h.windows.modalShown, std::vector<std::string>{"Options"});
  o->Button1.click();
  // Compares addresses: the form closed must be this very dialog, not another with the same
  // caption.
  EXPECT_EQ(h.windows.modalClosed, std::vector<const model::Form*>{o});
  EXPECT_TRUE(h.messages.infos.empty());
}

TEST_F(OptionsDialog, GroupsCaptionsAndDesignStates) {
  struct Case {
    model::Control* control;
    const char* caption;
    model::Control* group;
    int designOn;  // -1: a group
  } cases[] = {
      {&o->GroupBox8, "General", o, -1},
      {&o->GroupBox3, "Language", &o->GroupBox8, -1},
      {&o->RadioButton3, "English", &o->GroupBox3, 1},
      {&o->RadioButton4, "Russian", &o->GroupBox3, 0},
      {&o->GroupBox7, "Menu", &o->GroupBox8, -1},
      {&o->CheckBox3, "Hide Toolbar", &o->GroupBox7, 0},
      {&o->CheckBox10, "Management window", &o->GroupBox7, 1},
      {&o->GroupBox4, "Schedule", o, -1},
      {&o->GroupBox1, "Visual", &o->GroupBox4, -1},
      {&o->CheckBox2, "Legend", &o->GroupBox1, 1},
      {&o->CheckBox1, "3D", &o->GroupBox1, 0},
      {&o->GroupBox2, "Line type", &o->GroupBox4, -1},
      {&o->RadioButton1, "Thin", &o->GroupBox2, 1},
      {&o->RadioButton2, "Fat", &o->GroupBox2, 0},
      {&o->GroupBox13, "5 Schedules", o, -1},
      {&o->GroupBox14, "Line type", &o->GroupBox13, -1},
      {&o->RadioButton9, "Thin", &o->GroupBox14, 1},
      {&o->RadioButton10, "Fat", &o->GroupBox14, 0},
      {&o->CheckBox6, "Schedules properties", &o->GroupBox13, 1},
      {&o->CheckBox7, "Show time", &o->GroupBox13, 1},
      {&o->GroupBox5, "Phase portrait", o, -1},
      {&o->GroupBox9, "Visual", &o->GroupBox5, -1},
      {&o->CheckBox4, "Legend", &o->GroupBox9, 0},
      {&o->CheckBox8, "Show 2 schedules", &o->GroupBox9, 0},
      {&o->GroupBox6, "Line type", &o->GroupBox5, -1},
      {&o->RadioButton5, "Thin", &o->GroupBox6, 1},
      {&o->RadioButton6, "Fat", &o->GroupBox6, 0},
      {&o->GroupBox10, "Pseudo-phase portait", o, -1},
      {&o->GroupBox12, "Visual", &o->GroupBox10, -1},
      {&o->CheckBox5, "Legend", &o->GroupBox12, 0},
      {&o->CheckBox9, "Show 2 schedules", &o->GroupBox12, 0},
      {&o->GroupBox11, "Line type", &o->GroupBox10, -1},
      {&o->RadioButton7, "Thin", &o->GroupBox11, 1},
      {&o->RadioButton8, "Fat", &o->GroupBox11, 0},
      {&o->Button1, "OK", o, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->name());
    EXPECT_EQ(c.control->caption(), c.caption);
    EXPECT_EQ(c.control->parent(), c.group);
    // Groups and the OK button carry -1 and have no checked state. Leaving here also keeps the
    // casts below to check boxes and radio buttons.
    if (c.designOn < 0) continue;
    // checked() is reached through the concrete type, so the control's kind decides which cast is
    // valid.
    const bool on = c.control->kind() == model::Kind::CheckBox
                        ? static_cast<model::CheckBox*>(c.control)->checked()
                        : static_cast<model::RadioButton*>(c.control)->checked();
    EXPECT_EQ(on, c.designOn == 1);
  }
}

// Every control lies inside its group, and no two siblings overlap.
TEST_F(OptionsDialog, ControlsFitTheirGroupsWithoutOverlapping) {
  // Checks one level of children against the width and height of their parent, then calls itself
  // for each child. It is a std::function because a lambda held in an auto variable cannot name
  // itself.
  std::function<void(const model::Control&, int, int)> check = [&](const model::Control& parent,
                                                                   int w, int hgt) {
    const auto& kids = parent.children();
    for (size_t i = 0; i < kids.size(); ++i) {
      const model::Control& c = *kids[i];
      SCOPED_TRACE(c.name());
      EXPECT_GE(c.left(), 0);
      EXPECT_GE(c.top(), 0);
      EXPECT_LE(c.left() + c.width(), w);
      EXPECT_LE(c.top() + c.height(), hgt);
      // Starting at i + 1 compares each pair of siblings once and no control with itself.
      for (size_t j = i + 1; j < kids.size(); ++j) {
        const model::Control& d = *kids[j];
        // Two rectangles are apart when one ends at or before the start of the other, across or
        // down. Touching is allowed: a control from 0 to 10 and one starting at 10 pass.
        const bool apart = c.left() + c.width() <= d.left() || d.left() + d.width() <= c.left() ||
                           c.top() + c.height() <= d.top() || d.top() + d.height() <= c.top();
        EXPECT_TRUE(apart) << "overlaps " << d.name();
      }
      // Positions are relative to the parent, so the next level is measured against this control's
      // own size.
      check(c, c.width(), c.height());
    }
  };
  // The walk starts from the client area, the space the dialog's children are placed in.
  check(*o, o->clientWidth(), o->clientHeight());
}

TEST_F(OptionsDialog, EachControlActsOnTheMainWindowAtOnce) {
  // The rows share one form and are not reset between them, so each check runs with the earlier
  // switches still in force.
  struct Case {
    const char* what;
    std::function<void()> click;
    std::function<void()> check;
  } cases[] = {
      {"3D", [&] { o->CheckBox1.click(); }, [&] { EXPECT_TRUE(f->schedule.Chart1.view3D()); }},
      {"Schedule legend", [&] { o->CheckBox2.click(); },
       [&] { EXPECT_FALSE(f->schedule.Chart1.legendVisible()); }},
      {"Hide Toolbar", [&] { o->CheckBox3.click(); }, [&] { EXPECT_FALSE(f->toolBarVisible()); }},
      {"Phase legend", [&] { o->CheckBox4.click(); },
       [&] { EXPECT_TRUE(f->phase.Chart2.legendVisible()); }},
      {"Pseudo-phase legend", [&] { o->CheckBox5.click(); },
       [&] { EXPECT_TRUE(f->pseudoPhase.Chart3.legendVisible()); }},
      {"Schedules properties off", [&] { o->CheckBox6.click(); },
       [&] {
         EXPECT_EQ(f->state().FiveChartsLeft, 139);
         for (model::Chart* c : f->fiveSchedules.charts()) {
           EXPECT_EQ(c->left(), 139);
           // The charts start at 139 and take the rest of the page, 926 - 139 = 787 pixels.
           EXPECT_EQ(c->width(), 926 - 139);  // laid out again
         }
       }},
      {"Show time off", [&] { o->CheckBox7.click(); },
       [&] { EXPECT_FALSE(f->fiveSchedules.Label20.visible()); }},
      {"Phase: Show 2 schedules", [&] { o->CheckBox8.click(); },
       [&] {
         EXPECT_TRUE(f->phase.Chart9.visible());
         EXPECT_TRUE(f->phase.GroupBox10.visible());
         // 629 / 3 is 209 in whole numbers, and the portrait gets twice that, 418. The two
         // together leave 2 of the 629 rows over.
         EXPECT_EQ(f->phase.Chart2.height(), 418);
         EXPECT_EQ(f->phase.Chart9.height(), 209);
       }},
      {"Pseudo-phase: Show 2 schedules", [&] { o->CheckBox9.click(); },
       [&] {
         EXPECT_TRUE(f->pseudoPhase.Chart10.visible());
         EXPECT_TRUE(f->pseudoPhase.GroupBox11.visible());
         // The same 418 with 100 added makes this chart 518 wide.
         EXPECT_EQ(f->pseudoPhase.Chart3.width(), 418 + 100);
       }},
      {"Schedule Fat", [&] { o->RadioButton2.click(); },
       [&] {
         // A fat line is a pen 2 wide, a thin one 1, and here every series of the chart must have
         // it.
         for (const auto& s : f->schedule.Chart1.series()) EXPECT_EQ(s->penWidth(), 2);
       }},
      {"Phase Fat", [&] { o->RadioButton6.click(); },
       [&] {
         EXPECT_EQ(f->phase.Chart2.seriesAt(0).penWidth(), 2);
         // The box on the portrait's own page has to follow a choice made in the dialog.
         EXPECT_TRUE(f->phase.CheckBox4.checked());
       }},
      {"Pseudo-phase Fat", [&] { o->RadioButton8.click(); },
       [&] {
         EXPECT_EQ(f->pseudoPhase.Chart3.seriesAt(0).penWidth(), 2);
         EXPECT_TRUE(f->pseudoPhase.CheckBox8.checked());
       }},
      {"5 Schedules Fat", [&] { o->RadioButton10.click(); },
       [&] {
         // Only the series each chart draws into.
         const auto five = f->fiveSchedules.charts();
         // Chart k draws into series k: for k = 1, series 1 becomes 2 wide while the others keep
         // 1.
         for (size_t k = 0; k < 5; ++k)
           for (size_t s = 0; s < five[k]->series().size(); ++s)
             EXPECT_EQ(five[k]->seriesAt(s).penWidth(), s == k ? 2 : 1) << k << " " << s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.click();
    c.check();
  }
  // And back: the second click of each undoes the first.
  o->CheckBox1.click();
  o->CheckBox3.click();
  o->CheckBox6.click();
  o->CheckBox8.click();
  // A radio button cannot be clicked off, so these pairs are undone through their Thin partner.
  o->RadioButton1.click();
  o->RadioButton5.click();
  o->RadioButton9.click();
  EXPECT_FALSE(f->schedule.Chart1.view3D());
  EXPECT_TRUE(f->toolBarVisible());
  // With the properties panel back the charts start at 204 again and are 926 - 204 = 722 wide.
  EXPECT_EQ(f->fiveSchedules.Chart4.left(), 204);
  EXPECT_EQ(f->fiveSchedules.Chart4.width(), 926 - 204);
  EXPECT_FALSE(f->phase.Chart9.visible());
  // Without the second chart the portrait takes the page's full height again.
  EXPECT_EQ(f->phase.Chart2.height(), 629);
  EXPECT_EQ(f->schedule.Series1.penWidth(), 1);
  EXPECT_EQ(f->phase.Chart2.seriesAt(0).penWidth(), 1);
  EXPECT_FALSE(f->phase.CheckBox4.checked());
  EXPECT_EQ(f->fiveSchedules.Chart5.seriesAt(1).penWidth(), 1);
  // None of the switches, there or back, may have ended in an error message.
  EXPECT_TRUE(h.messages.errors.empty());
}

TEST_F(OptionsDialog, ThePortraitsFatBoxAndTheDialogsPairFollowEachOther) {
  // Ties together the three controls that show one setting and the series it acts on, so both
  // portraits run through the same steps.
  struct Side {
    model::CheckBox* box;
    model::RadioButton *thin, *fat;
    model::LineSeries* series;
  } sides[] = {
      {&f->phase.CheckBox4, &o->RadioButton5, &o->RadioButton6, &f->phase.Chart2.seriesAt(0)},
      {&f->pseudoPhase.CheckBox8, &o->RadioButton7, &o->RadioButton8,
       &f->pseudoPhase.Chart3.seriesAt(0)},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.box->name());
    int widthChanges = 0;
    // Counts change signals from the series, which shows a width being set twice even when the
    // final value is right.
    s.series->changed.connect([&] { ++widthChanges; });
    s.box->click();  // on the page
    EXPECT_TRUE(s.fat->checked());
    EXPECT_FALSE(s.thin->checked());
    EXPECT_EQ(s.series->penWidth(), 2);
    // One click, one change: the box and the dialog's pair update each other without going round
    // again.
    EXPECT_EQ(widthChanges, 1);
    s.box->click();
    EXPECT_TRUE(s.thin->checked());
    EXPECT_EQ(s.series->penWidth(), 1);
    s.fat->click();  // in the dialog
    EXPECT_TRUE(s.box->checked());
    s.thin->click();
    EXPECT_FALSE(s.box->checked());
    // Four switches in all: the box on and off, then Fat and Thin. An echo in either direction
    // would push the count higher.
    EXPECT_EQ(widthChanges, 4);
  }
}

TEST_F(OptionsDialog, TheBoxesOfABothClearedPairStillChoose) {
  // Clearing the checked button leaves neither of the pair selected, as the next line confirms.
  o->RadioButton5.setChecked(false);  // as a store of two zeros leaves it
  ASSERT_FALSE(o->RadioButton6.checked());
  f->phase.CheckBox4.click();
  // The box was off, so its click means Fat, although Thin was not selected to begin with.
  EXPECT_TRUE(o->RadioButton6.checked());
  f->phase.CheckBox4.click();
  // The second click turns the box off and selects Thin, so the pair has a choice again.
  EXPECT_TRUE(o->RadioButton5.checked());
}

// ---- Language ---------------------------------------------------------------------

class LanguageButtons : public OptionsDialog {
 protected:
  LanguageButtons() {
    // Put in before the main window is shown, so the first showing would already go through the
    // recorder.
    o->onLandvibor = [this](const std::string& lan) {
      // The entry notes whether a setting had been written by the time of the call, which lets the
      // tests see the order of applying and storing.
      events.push_back("apply " + lan + (h.settings.writes.empty() ? "" : " (after a write)"));
      // Read at each call, so a test can make one switch fail and the next succeed.
      if (failing)
        throw Error("Cannot open file \"/p/Languages/Rus.ln\". No such file or directory");
    };
    showMain(*f);
  }
  std::string storedLanguage() {
    // The lookup gives a null pointer for a value that is not stored; it is turned into a text
    // that no language uses.
    const model::SettingsValue* v = h.settings.find("Languages");
    return v ? v->text : "(none)";
  }
  std::vector<std::string> events;
  bool failing = false;
};

TEST_F(LanguageButtons, ASwitchAppliesTheFileThenStoresTheLanguage) {
  ASSERT_EQ(f->state().Language, "Eng");
  o->RadioButton4.click();
  // No suffix means that nothing had been written when the file was applied. The missing entry
  // from start-up also shows that stored English was not applied.
  EXPECT_EQ(events, std::vector<std::string>{"apply Rus"});
  EXPECT_EQ(f->state().Language, "Rus");
  EXPECT_EQ(storedLanguage(), "Rus");
  o->RadioButton4.click();  // already the language: nothing is read
  // A second click on the chosen language adds no entry.
  EXPECT_EQ(events.size(), 1u);
  o->RadioButton3.click();
  // The suffix comes from the earlier storing of Rus, not from this switch.
  EXPECT_EQ(events.back(), "apply Eng (after a write)");
  EXPECT_EQ(storedLanguage(), "Eng");
  EXPECT_TRUE(h.messages.errors.empty());
}

TEST_F(LanguageButtons, AFailedSwitchStoresNothingAndShowsTheLanguageAgain) {
  failing = true;
  // The recorder throws before anything is stored, so the state and the settings keep Eng and the
  // handler's message reaches the user once.
  o->RadioButton4.click();
  EXPECT_EQ(h.messages.errors,
            std::vector<std::string>{
                "Cannot open file \"/p/Languages/Rus.ln\". No such file or directory"});
  EXPECT_EQ(f->state().Language, "Eng");
  EXPECT_EQ(storedLanguage(), "Eng");
  // The click had moved the selection to Russian; it must be put back to the language still in
  // use.
  EXPECT_TRUE(o->RadioButton3.checked());
  EXPECT_FALSE(o->RadioButton4.checked());
  // The file is there now: the switch works.
  failing = false;
  // This click takes effect because English was selected again; a click on a button already
  // selected would do nothing.
  o->RadioButton4.click();
  EXPECT_EQ(f->state().Language, "Rus");
  EXPECT_EQ(storedLanguage(), "Rus");
}

TEST_F(LanguageButtons, WithoutAStoredLanguageTheButtonsDoNothing) {
  // Only the running state is emptied. The stored value stays, which is why Eng is still found at
  // the end.
  f->state().Language = "";
  o->RadioButton4.click();
  o->RadioButton3.click();
  // With no current language, neither button gets as far as applying a file.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(storedLanguage(), "Eng");
}

// The first showing applies the stored language only when it is "Rus"; a failure to
// apply it ends the first showing (no management window).
TEST(LanguageAtStart, OnlyRussianIsApplied) {
  // Each row gives the stored text, whether applying it fails, the languages expected to be
  // applied and the number of modal windows shown. The row with rus in small letters shows that
  // the comparison respects case.
  struct Case {
    const char* stored;
    bool fails;
    std::vector<std::string> applied;
    size_t managementShown;
  } cases[] = {
      {"Rus", false, {"Rus"}, 1}, {"Eng", false, {}, 1},     {"", false, {}, 1},
      {"rus", false, {}, 1},      {"Rus", true, {"Rus"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.fails ? " failing" : ""));
    // A new harness for each row, since the first showing happens once for a form.
    Harness h;
    h.settings.holds(installedKey({}, {}, c.stored));
    h.create();
    std::vector<std::string> applied;
    // The handler is set between creating and showing, because the first showing is what calls it.
    h.form->Form4->onLandvibor = [&](const std::string& lan) {
      applied.push_back(lan);
      if (c.fails)
        throw Error("Cannot open file \"/p/Languages/Rus.ln\". No such file or directory");
    };
    for (model::Page* p : h.form->PageControl1.pages()) p->setBounds(0, 0, 926, 629);
    showMain(*h.form);
    EXPECT_EQ(applied, c.applied);
    // A failure is reported once and, by the count below, keeps the management window from
    // opening.
    EXPECT_EQ(h.messages.errors.size(), c.fails ? 1u : 0u);
    EXPECT_EQ(h.windows.modalShown.size(), c.managementShown);
    // Even after a failure the state keeps the text as it was stored.
    EXPECT_EQ(h.form->state().Language, c.stored);  // the start-up stores nothing
    EXPECT_TRUE(h.settings.writes.empty());
  }
}

TEST(LanguageAtStart, ASwitchWhoseFileCannotBeReadSaysSoAndStoresNothing) {
  // No language files beside the program.
  const std::string message = "Cannot open file \"" + std::string(testing::kProgramDir) +
                              "Languages/Rus.ln\". No such file or directory";
  {
    // The first harness starts with Rus stored, so reading the file fails during the first
    // showing. It has its own block and is gone before the second is made.
    Harness h;
    h.settings.holds(installedKey({}, {}, "Rus"));
    h.createAndShow();
    EXPECT_EQ(h.messages.errors, std::vector<std::string>{message});
  }
  Harness h;
  // This one starts in English, which reads no file, so the single message expected below can only
  // come from the click.
  h.settings.holds(installedKey());
  h.createAndShow();
  h.form->Form4->RadioButton4.click();
  EXPECT_EQ(h.messages.errors, std::vector<std::string>{message});
  EXPECT_EQ(h.form->state().Language, "Eng");
  // The failed switch returns the selection to English, here with the program's own handler in
  // place of the recorder.
  EXPECT_TRUE(h.form->Form4->RadioButton3.checked());
  EXPECT_TRUE(h.settings.writes.empty());
}

}  // namespace
}  // namespace kaldren
