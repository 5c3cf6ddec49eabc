// "Save as a picture" and "Print" by the page shown: which chart, under which name,
// with which margins; nothing on the pages without a chart of their own, and a message
// saying so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/captions.h"
#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;
using Answer = testing::ScriptedDialogs::Answer;

struct PageCase {
  int page;
  const char* picture;  // written for the name "/d/run1"; "" none
  const char* chart;    // printed; "" none
  int margin;
  const char* pictured;  // the charts in the picture
};

const char* const kFive = "Chart4+Chart5+Chart6+Chart7+Chart8";

// The user takes the picture size the dialog offers (as on screen, at first).
void acceptPictureSize(Harness& h) {
  h.windows.whileShown = [](model::Form& form) {
    if (form.name() == "PictureSizeForm") static_cast<PictureSizeForm&>(form).OkButton.click();
  };
}

const PageCase kPages[] = {
    {0, "", "", 0, ""},
    {1, "/d/run1.bmp", "Chart1", 5, "Chart1"},
    {2, "/d/run1-Phase portait.bmp", "Chart2", 0, "Chart2"},
    {3, "/d/run1-Pseudo-phase portait.bmp", "Chart3", 0, "Chart3"},
    // The five stacked charts make one picture; they are not printed.
    {4, "/d/run1-5 Schedules.bmp", "", 0, kFive},
};

TEST(ChartOutput, PicturesByThePageShown) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    Harness h;
    TForm1& f = h.createAndShow();
    f.PageControl1.setActivePageIndex(c.page);
    h.dialogs.answers.push_back(Answer{"/d/run1", 1});
    f.SaveToBitmapAction.userExecute();
    EXPECT_TRUE(h.dialogs.answers.empty());  // the dialog is shown on every page
    EXPECT_TRUE(h.messages.errors.empty());
    if (*c.picture) {
      ASSERT_EQ(h.charts.pictures.size(), 1u);
      EXPECT_EQ(h.charts.pictures[0].charts, c.pictured);
      EXPECT_EQ(h.charts.pictures[0].format, model::PictureFormat::Bmp);
      ASSERT_EQ(h.files.files.count(c.picture), 1u);
      EXPECT_EQ(h.files.files[c.picture], std::string(c.pictured) + " as bmp");
      EXPECT_TRUE(h.messages.infos.empty());
    } else {
      EXPECT_TRUE(h.charts.pictures.empty());
      EXPECT_EQ(h.files.writes, 0);
      EXPECT_EQ(h.messages.infos, std::vector<std::string>{
                                      "Only the charts of the pages \"Schedule\", \"Phase "
                                      "portrait\", \"Pseudo-phase portait\" and \"5 "
                                      "Schedules\" are saved as pictures: nothing was written."});
    }
  }
}

// The filter chosen in the dialog decides the kind and the extension; the name is
// taken as the dialog gives it.
TEST(ChartOutput, TheChosenFilterDecidesTheKind) {
  struct Case {
    int filter;
    model::PictureFormat format;
    const char* path;
  };
  const Case cases[] = {
      {1, model::PictureFormat::Bmp, "/d/run1-Phase portait.bmp"},
      {2, model::PictureFormat::Png, "/d/run1-Phase portait.png"},
      {3, model::PictureFormat::Svg, "/d/run1-Phase portait.svg"},
      {4, model::PictureFormat::Pdf, "/d/run1-Phase portait.pdf"},
      // A dialog that reports no filter, or one past the list: the bitmap.
      {0, model::PictureFormat::Bmp, "/d/run1-Phase portait.bmp"},
      {5, model::PictureFormat::Bmp, "/d/run1-Phase portait.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    Harness h;
    TForm1& f = h.createAndShow();
    f.PageControl1.setActivePageIndex(2);
    acceptPictureSize(h);
    h.dialogs.answers.push_back(Answer{"/d/run1", c.filter});
    f.SaveToBitmapAction.userExecute();
    ASSERT_EQ(h.charts.pictures.size(), 1u);
    EXPECT_EQ(h.charts.pictures[0].format, c.format);
    EXPECT_EQ(h.files.files.count(c.path), 1u);
    EXPECT_EQ(h.files.writes, 1);
  }
}

TEST(ChartOutput, TheDialogOffersTheFourKindsBitmapFirst) {
  Harness h;
  TForm1& f = h.createAndShow();
  EXPECT_EQ(f.SaveDialog1.filter,
            "bitmap file(*.bmp)|*.bmp|PNG picture(*.png)|*.png|SVG picture(*.svg)|*.svg|"
            "PDF document(*.pdf)|*.pdf");
  EXPECT_EQ(f.SaveDialog1.filterIndex, 1);
  // Names from a language file's lines; the bitmap's stays, and a line the file lacks
  // keeps its English name.
  std::vector<std::string> lines(lineOf(Caption::SvgPicture) + 1);
  lines[lineOf(Caption::PngPicture)] = "Рисунок PNG";
  lines[lineOf(Caption::SvgPicture)] = "Рисунок SVG";
  EXPECT_EQ(TForm1::pictureFilter(lines),
            "bitmap file(*.bmp)|*.bmp|Рисунок PNG(*.png)|*.png|Рисунок SVG(*.svg)|*.svg|"
            "PDF document(*.pdf)|*.pdf");
}

TEST(ChartOutput, TheNameIsTakenAsTheDialogGivesIt) {
  Harness h;
  TForm1& f = h.createAndShow();
  f.PageControl1.setActivePageIndex(2);
  h.dialogs.answers.push_back(Answer{"/d/a.b/run1.bmp", 1});
  f.SaveToBitmapAction.userExecute();
  EXPECT_EQ(h.files.files.count("/d/a.b/run1.bmp-Phase portait.bmp"), 1u);

  h.dialogs.answers.push_back(std::nullopt);  // cancel
  f.SaveToBitmapAction.userExecute();
  EXPECT_EQ(h.charts.pictures.size(), 1u);
  EXPECT_EQ(h.files.writes, 1);
  EXPECT_TRUE(h.messages.infos.empty());
}

// A picture that cannot be written is an error message; a file already there keeps
// its bytes.
TEST(ChartOutput, AFailedWriteKeepsTheEarlierFile) {
  Harness h;
  TForm1& f = h.createAndShow();
  f.PageControl1.setActivePageIndex(4);
  h.files.files["/d/run1-5 Schedules.png"] = "earlier";
  h.files.readOnly.insert("/d/run1-5 Schedules.png");
  acceptPictureSize(h);
  h.dialogs.answers.push_back(Answer{"/d/run1", 2});
  f.SaveToBitmapAction.userExecute();
  ASSERT_EQ(h.messages.errors.size(), 1u);
  EXPECT_EQ(h.messages.errors[0],
            "Cannot write file \"/d/run1-5 Schedules.png\". The file is read-only.");
  EXPECT_EQ(h.files.files["/d/run1-5 Schedules.png"], "earlier");
}

// "Copy chart" puts the shown page's picture (the five charts as one) on the
// clipboard as PNG; the Data Base page has none.
TEST(ChartOutput, CopyChartByThePageShown) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    Harness h;
    TForm1& f = h.createAndShow();
    f.PageControl1.setActivePageIndex(c.page);
    f.CopyChartAction.userExecute();
    EXPECT_TRUE(h.messages.errors.empty());
    EXPECT_EQ(h.files.writes, 0);
    if (*c.pictured) {
      EXPECT_EQ(h.clipboard.pictures,
                std::vector<std::string>{std::string(c.pictured) + " as png"});
    } else {
      EXPECT_TRUE(h.clipboard.pictures.empty());
    }
  }
}

TEST(ChartOutput, CopyChartStandsInTheChartsMenus) {
  Harness h;
  TForm1& f = h.createAndShow();
  // After the Schedule chart's own commands.
  ASSERT_EQ(f.PopupMenu1.size(), 6u);
  EXPECT_EQ(f.PopupMenu1[4].action, &f.SSAction);
  EXPECT_EQ(f.PopupMenu1[5].action, &f.CopyChartAction);
  ASSERT_EQ(f.ChartPopupMenu.size(), 1u);
  EXPECT_EQ(f.ChartPopupMenu[0].action, &f.CopyChartAction);
  EXPECT_EQ(f.CopyChartAction.caption(), "Copy chart");
  EXPECT_TRUE(f.CopyChartAction.enabled());
}

TEST(ChartOutput, ACopyThatFailsIsShownAndLeavesTheClipboard) {
  Harness h;
  TForm1& f = h.createAndShow();
  f.PageControl1.setActivePageIndex(1);
  h.charts.failure = "The picture of \"Chart1\" could not be made.";
  f.CopyChartAction.userExecute();
  EXPECT_EQ(h.messages.errors, std::vector<std::string>{*h.charts.failure});
  EXPECT_TRUE(h.clipboard.pictures.empty());
}

TEST(ChartOutput, PrintsByThePageShown) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    Harness h;
    TForm1& f = h.createAndShow();
    f.PageControl1.setActivePageIndex(c.page);
    f.PrintAction.userExecute();
    EXPECT_TRUE(h.messages.errors.empty());
    if (*c.chart) {
      ASSERT_EQ(h.charts.prints.size(), 1u);
      EXPECT_EQ(h.charts.prints[0].chart, c.chart);
      EXPECT_EQ(h.charts.prints[0].title, c.chart);
      EXPECT_EQ(h.charts.prints[0].margin, c.margin);
    } else {
      EXPECT_TRUE(h.charts.prints.empty());
      EXPECT_EQ(h.messages.infos.size(), 1u);
    }
  }
}

// The platform's error is the message; the page and its chart stay as they were.
TEST(ChartOutput, AFailureIsShownAndChangesNothing) {
  Harness h;
  TForm1& f = h.createAndShow();
  h.files.files["/d/t.ksdb"] = Harness::lines({"1", "4", "U", "1", "2", "3"});
  h.open("/d/t.ksdb", 2);
  f.schedule.RadioButton3.click();
  f.schedule.consGraph.click();
  const size_t points = f.schedule.Chart1.seriesAt(0).count();
  h.charts.failure = "There is no printer to print \"Chart1\" on.";
  f.PrintAction.userExecute();
  h.dialogs.answers.push_back(Answer{"/ro/run1", 1});
  f.SaveToBitmapAction.userExecute();
  EXPECT_EQ(h.messages.errors.size(), 2u);
  EXPECT_EQ(h.messages.errors[0], "There is no printer to print \"Chart1\" on.");
  EXPECT_EQ(f.PageControl1.activePageIndex(), 1);
  EXPECT_EQ(f.schedule.Chart1.seriesAt(0).count(), points);
}

}  // namespace
}  // namespace kaldren
