// "Save as a picture" and "Print" by the page shown: which chart, under which name,
// with which margins; nothing on the pages without a chart of their own, and a message
// saying so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_services.h"

namespace kaldren {
namespace {

using testing::Harness;
using Answer = testing::ScriptedDialogs::Answer;

struct PageCase {
  int page;
  const char* picture;  // written for the name "/d/run1"; "" none
  const char* chart;
  int margin;
};

const PageCase kPages[] = {
    {0, "", "", 0},
    {1, "/d/run1.bmp", "Chart1", 5},
    {2, "/d/run1-Phase portait.bmp", "Chart2", 0},
    {3, "/d/run1-Pseudo-phase portait.bmp", "Chart3", 0},
    {4, "", "", 0},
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
      EXPECT_EQ(h.charts.pictures[0].chart, c.chart);
      EXPECT_EQ(h.charts.pictures[0].path, c.picture);
      EXPECT_TRUE(h.messages.infos.empty());
    } else {
      EXPECT_TRUE(h.charts.pictures.empty());
      EXPECT_EQ(h.messages.infos,
                std::vector<std::string>{"Only the charts of the pages \"Schedule\", \"Phase "
                                         "portrait\" and \"Pseudo-phase portait\" are saved as "
                                         "pictures: nothing was written."});
    }
  }
}

TEST(ChartOutput, TheNameIsTakenAsTheDialogGivesIt) {
  Harness h;
  TForm1& f = h.createAndShow();
  f.PageControl1.setActivePageIndex(2);
  h.dialogs.answers.push_back(Answer{"/d/a.b/run1.bmp", 1});
  f.SaveToBitmapAction.userExecute();
  ASSERT_EQ(h.charts.pictures.size(), 1u);
  EXPECT_EQ(h.charts.pictures[0].path, "/d/a.b/run1.bmp-Phase portait.bmp");

  h.dialogs.answers.push_back(std::nullopt);  // cancel
  f.SaveToBitmapAction.userExecute();
  EXPECT_EQ(h.charts.pictures.size(), 1u);
  EXPECT_TRUE(h.messages.infos.empty());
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
