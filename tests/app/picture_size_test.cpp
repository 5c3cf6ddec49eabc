// The size of a PNG, SVG or PDF picture, asked after the save dialog: as on screen (the
// default), in pixels, or in millimetres at a resolution; a bitmap is not asked. The
// choice is kept in the settings key and offered again; a cancelled size writes nothing;
// a size past the largest is refused with the dialog left open.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;
using Answer = testing::ScriptedDialogs::Answer;
using Unit = PictureSizeForm::Unit;
using Choice = PictureSizeForm::Choice;

// Saves the schedule's picture with the filter `filter` (2: PNG); `user` acts while the
// size dialog is up.
void save(Harness& h, int filter, std::function<void(PictureSizeForm&)> user) {
  h.form->PageControl1.setActivePageIndex(1);
  h.windows.whileShown = [user](model::Form& form) {
    ASSERT_EQ(form.name(), "PictureSizeForm");
    user(static_cast<PictureSizeForm&>(form));
  };
  h.dialogs.answers.push_back(Answer{"/d/run1", filter});
  h.form->SaveToBitmapAction.userExecute();
  h.windows.whileShown = nullptr;
}

TEST(PictureSize, AskedAfterTheNameForPngSvgAndPdfButNotForABitmap) {
  struct Case {
    int filter;
    const char* path;
    bool asked;
  };
  const Case cases[] = {{1, "/d/run1.bmp", false},
                        {2, "/d/run1.png", true},
                        {3, "/d/run1.svg", true},
                        {4, "/d/run1.pdf", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Harness h;
    h.createAndShow();
    h.windows.modalShown.clear();  // the management window at the start
    save(h, c.filter, [](PictureSizeForm& d) {
      EXPECT_TRUE(d.ScreenButton.checked());  // the default
      EXPECT_FALSE(d.WidthEdit.enabled());
      d.OkButton.click();
    });
    EXPECT_EQ(h.windows.modalShown,
              c.asked ? std::vector<std::string>{"Picture size"} : std::vector<std::string>{});
    ASSERT_EQ(h.charts.pictures.size(), 1u);
    EXPECT_TRUE(h.charts.pictures[0].size.onScreen());
    EXPECT_EQ(h.charts.pictures[0].size, model::PictureSize{});
    EXPECT_EQ(h.files.files.count(c.path), 1u);
  }
}

// What the user sets is the picture's pixels and resolution; a cancelled dialog writes
// nothing.
TEST(PictureSize, TheChoiceMadeIsThePicturesSize) {
  struct Case {
    const char* name;
    std::function<void(PictureSizeForm&)> user;
    std::optional<model::PictureSize> made;
  };
  const Case cases[] = {
      {"pixels",
       [](PictureSizeForm& d) {
         d.PixelsButton.click();
         d.WidthEdit.userSetValue(2400);
         d.HeightEdit.userSetValue(1200);
         d.ResolutionEdit.userSetValue(300);
         EXPECT_EQ(d.PixelsLabel.caption(), "The picture will be 2400 × 1200 pixels.");
         d.OkButton.click();
       },
       model::PictureSize{2400, 1200, 300}},
      // 160 × 90 mm at 300 dots per inch: 1890 × 1063 pixels.
      {"millimetres",
       [](PictureSizeForm& d) {
         d.MillimetresButton.click();
         d.WidthEdit.userSetValue(160);
         d.HeightEdit.userSetValue(90);
         d.ResolutionEdit.userSetValue(300);
         EXPECT_EQ(d.PixelsLabel.caption(), "The picture will be 1890 × 1063 pixels.");
         d.OkButton.click();
       },
       model::PictureSize{1890, 1063, 300}},
      {"cancelled",
       [](PictureSizeForm& d) {
         d.PixelsButton.click();
         d.CancelButton.click();
       },
       std::nullopt},
      {"closed", [](PictureSizeForm&) {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.createAndShow();
    save(h, 2, c.user);
    EXPECT_TRUE(h.messages.errors.empty());
    if (!c.made) {
      EXPECT_TRUE(h.charts.pictures.empty());
      EXPECT_EQ(h.files.writes, 0);
      continue;
    }
    ASSERT_EQ(h.charts.pictures.size(), 1u);
    EXPECT_EQ(h.charts.pictures[0].size, *c.made);
    EXPECT_EQ(h.files.files.count("/d/run1.png"), 1u);
  }
}

// A dark picture is offered only while "Dark charts" is on, and drawn only when asked;
// a bitmap, and every picture after, is on white.
TEST(PictureSize, ADarkPictureOnlyWhenTheChartsAreDarkAndItIsAsked) {
  struct Case {
    const char* name;
    bool darkCharts;
    int filter;
    bool ask;
    bool offered, drawnDark;
  };
  const Case cases[] = {{"light charts", false, 2, true, false, false},
                        {"dark charts, light picture", true, 2, false, true, false},
                        {"dark charts, dark picture", true, 2, true, true, true},
                        {"dark charts, bitmap", true, 1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.createAndShow();
    h.form->Form4->CheckBox11.setChecked(c.darkCharts);
    bool offered = false;
    save(h, c.filter, [&](PictureSizeForm& d) {
      offered = d.DarkBox.enabled();
      if (c.ask && d.DarkBox.enabled()) d.DarkBox.setChecked(true);
      d.OkButton.click();
    });
    EXPECT_EQ(offered, c.offered);
    ASSERT_EQ(h.charts.pictures.size(), 1u);
    EXPECT_EQ(h.charts.pictures[0].dark, c.drawnDark);
    // The next picture (a bitmap, asked nothing) is on white again.
    save(h, 1, [](PictureSizeForm&) {});
    ASSERT_EQ(h.charts.pictures.size(), 2u);
    EXPECT_FALSE(h.charts.pictures[1].dark);
  }
}

// Between pixels and millimetres the numbers change and the picture keeps its size.
TEST(PictureSize, ChangingTheUnitKeepsThePicturesSize) {
  Harness h;
  PictureSizeForm& d = h.createAndShow().PictureSizeDialog;
  d.select({Unit::Pixels, 1890, 1063, 300});
  d.MillimetresButton.click();
  EXPECT_EQ(d.choice(), (Choice{Unit::Millimetres, 160, 90, 300}));
  d.PixelsButton.click();
  EXPECT_EQ(d.choice(), (Choice{Unit::Pixels, 1890, 1063, 300}));
  d.ScreenButton.click();
  EXPECT_FALSE(d.ResolutionEdit.enabled());
  EXPECT_EQ(d.PixelsLabel.caption(), "");
}

// A picture past 10000 pixels on a side is refused and the dialog stays open.
TEST(PictureSize, ASizePastTheLargestIsRefusedAndTheDialogStaysOpen) {
  Harness h;
  h.createAndShow();
  save(h, 2, [&](PictureSizeForm& d) {
    d.MillimetresButton.click();
    d.WidthEdit.userSetValue(1000);
    d.HeightEdit.userSetValue(500);
    d.ResolutionEdit.userSetValue(600);
    d.OkButton.click();
    ASSERT_EQ(h.messages.errors.size(), 1u);
    EXPECT_EQ(h.messages.errors[0],
              "The picture would be 23622 × 11811 pixels; it can be at most 10000 × 10000.");
    EXPECT_TRUE(h.windows.modalClosed.empty() || h.windows.modalClosed.back() != &d);
    d.CancelButton.click();
  });
  EXPECT_TRUE(h.charts.pictures.empty());
  EXPECT_EQ(h.files.writes, 0);
}

// The choice is one text value of the key, written with the picture and offered at the
// next one (also after a restart); the other values stay as they were. Without the key
// it lasts for the run and nothing is written.
TEST(PictureSize, TheChoiceIsKeptInTheSettingsKey) {
  Harness h;
  h.settings.holds({{"Languages", model::SettingsValue::ofText("Eng")}});
  h.createAndShow();
  h.settings.writes.clear();
  save(h, 3, [](PictureSizeForm& d) {
    d.MillimetresButton.click();
    d.WidthEdit.userSetValue(160);
    d.HeightEdit.userSetValue(90);
    d.ResolutionEdit.userSetValue(150);
    d.OkButton.click();
  });
  ASSERT_EQ(h.settings.writes.size(), 1u);
  EXPECT_EQ(
      h.settings.writes[0],
      (model::SettingsValues{{"PictureSize", model::SettingsValue::ofText("mm 160 90 150")}}));
  EXPECT_EQ(h.settings.find("Languages")->text, "Eng");

  Harness again;
  again.settings.holds(h.settings.values);
  again.createAndShow();
  save(again, 2, [](PictureSizeForm& d) {
    EXPECT_EQ(d.choice(), (Choice{Unit::Millimetres, 160, 90, 150}));
    d.OkButton.click();
  });
  ASSERT_EQ(again.charts.pictures.size(), 1u);
  EXPECT_EQ(again.charts.pictures[0].size, (model::PictureSize{945, 531, 150}));

  Harness keyless;
  keyless.createAndShow();
  for (int k = 0; k < 2; ++k)
    save(keyless, 2, [k](PictureSizeForm& d) {
      if (k == 1) {
        EXPECT_EQ(d.choice(), (Choice{Unit::Pixels, 800, 600, 96}));
      }
      d.PixelsButton.click();
      d.WidthEdit.userSetValue(800);
      d.HeightEdit.userSetValue(600);
      d.ResolutionEdit.userSetValue(96);
      d.OkButton.click();
    });
  EXPECT_TRUE(keyless.settings.writes.empty());
  EXPECT_FALSE(keyless.settings.exists);
}

// A stored value that is no choice (a hand-edited key, a number) offers the default.
TEST(PictureSize, AStoredValueThatIsNoChoiceOffersAsOnScreen) {
  const model::SettingsValue values[] = {
      model::SettingsValue::ofText(""),
      model::SettingsValue::ofText("px 1600 900"),
      model::SettingsValue::ofText("inch 6 4 300"),
      model::SettingsValue::ofText("px 0 900 300"),
      model::SettingsValue::ofText("px 1600 900 300 extra"),
      model::SettingsValue::ofText("px 1600 900 5"),
      model::SettingsValue::ofNumber(1),
  };
  for (const model::SettingsValue& v : values) {
    SCOPED_TRACE(v.text);
    Harness h;
    h.settings.holds({{"PictureSize", v}});
    h.createAndShow();
    save(h, 2, [](PictureSizeForm& d) {
      EXPECT_EQ(d.choice(), Choice{});
      EXPECT_TRUE(d.ScreenButton.checked());
      d.OkButton.click();
    });
    ASSERT_EQ(h.charts.pictures.size(), 1u);
    EXPECT_TRUE(h.charts.pictures[0].size.onScreen());
  }
  // Each of the three is read back as written.
  for (const Choice& c :
       {Choice{}, Choice{Unit::Pixels, 1, 10000, 2400}, Choice{Unit::Millimetres, 297, 210, 10}})
    EXPECT_EQ(PictureSizeForm::fromStoredText(PictureSizeForm::storedText(c)), c);
}

}  // namespace
}  // namespace kaldren
