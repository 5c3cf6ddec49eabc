// A column that stops at an empty cell above more numbers, in the real window: the
// Schedule page's information group, the phase portrait's line under its controls and
// the five schedules' column of controls say where and how much was left out, each with the whole
// text in its tip; looked at in screenshots.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <string>

#include "gui_app.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

const std::string kTemperature = "Temperature: 400 of 1199 values used; row 401 is empty";

class LeftOutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(sample_.host, nullptr) << "the example was not copied";
    // The example's temperature column, cut by one empty cell.
    form().table().setCell(1, 401, "");
  }
  TForm1& form() { return sample_.form(); }
  WidgetTree& widgets() { return sample_.widgets(); }
  // The page in front, a column picked and a choice clicked through their widgets.
  void prepare(int page, model::ComboBox& box, int item, const model::Control& choice) {
    form().PageControl1.userSelect(page);
    QTest::qWait(150);
    kaldren::testing::pickByKeys(widgets().widgetAs<QComboBox>(box), item);
    EXPECT_EQ(box.itemIndex(), item);
    press(choice);
  }
  void press(const model::Control& c) {
    QWidget* w = widgets().widget(c);
    ASSERT_TRUE(w && w->isEnabled()) << c.name();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  }
  // The label shows `text` (or its start) inside `frame`, the whole text in its tip.
  void expectTold(const model::Label& l, const model::Control& frame, const std::string& text) {
    auto* w = qobject_cast<QLabel*>(widgets().widget(l));
    ASSERT_NE(w, nullptr) << l.name();
    EXPECT_TRUE(w->isVisible()) << l.name();
    EXPECT_EQ(w->text().toStdString(), text);
    EXPECT_EQ(w->toolTip().toStdString(), text);
    QWidget* f = widgets().widget(frame);
    ASSERT_NE(f, nullptr);
    const QRect inFrame(w->mapTo(f, QPoint(0, 0)), w->size());
    EXPECT_TRUE(f->rect().contains(inFrame)) << l.name();
  }
  void screenshot(const char* name) { kaldren::testing::saveScreenshot(sample_.window(), name); }

  kaldren::testing::SampleWindow sample_;
};

TEST_F(LeftOutWindow, EveryPageSaysWhereTheColumnStopped) {
  SchedulePage& s = form().schedule;
  prepare(1, s.ComboBox1, 1, s.RadioButton3);  // Temperature, no smoothing
  press(s.consGraph);
  QTest::qWait(100);
  EXPECT_EQ(s.Series1.count(), 400u);
  expectTold(s.LeftOutLabel, s.GroupBox3, kTemperature);
  screenshot("left_out_schedule.png");

  PhasePage& p = form().phase;
  prepare(2, p.ComboBox2, 1, p.RadioButton5);  // Temperature, spline
  press(p.Button5);
  QTest::qWait(100);
  EXPECT_EQ(p.Series6.count(), 50u * 399);
  expectTold(p.leftOutLabel, p.TabSheet3, kTemperature);
  screenshot("left_out_phase.png");

  FiveSchedulesPage& five = form().fiveSchedules;
  for (model::ComboBox* c : five.pickers()) c->setItemIndex(0);
  prepare(4, five.ComboBox5, 2, five.RadioButton8);  // Temperature, no smoothing
  press(five.Button9);
  while (five.runTimer().enabled()) five.runTimer().fire();
  QTest::qWait(100);
  expectTold(five.LeftOutLabel, five.TabSheet5, kTemperature);
  auto* title = qobject_cast<QLabel*>(widgets().widget(five.Label6));
  ASSERT_NE(title, nullptr);
  // The title is cut to the label's width; the tip is the sentence, which names it whole.
  EXPECT_EQ(five.Label6.caption(), "Temperature");
  EXPECT_TRUE(title->text() == "Temperature" || title->text().endsWith(u'\u2026'))
      << title->text().toStdString();
  EXPECT_EQ(title->toolTip().toStdString(), kTemperature);
  screenshot("left_out_five.png");
}

}  // namespace
}  // namespace kaldren::qt
