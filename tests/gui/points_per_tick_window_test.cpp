// The points-a-tick choice of every chart page: its box shows its longest choice whole,
// and its label fits beside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <memory>

#include "gui_app.h"
#include "qt/startup_host.h"

namespace kaldren::qt {
namespace {

TEST(PointsPerTickWindow, EveryPageShowsTheLongestChoiceWhole) {
  kaldren::testing::SampleWindow sample;
  ASSERT_NE(sample.host, nullptr) << "the example was not copied";
  TForm1& f = *sample.host->form();
  MainWindow* window = sample.host->window();
  struct Row {
    model::Label& label;
    model::ComboBox& box;
  } rows[] = {{f.schedule.PointsLabel, f.schedule.PointsPerTick},
              {f.phase.PointsLabel, f.phase.PointsPerTick},
              {f.pseudoPhase.PointsLabel, f.pseudoPhase.PointsPerTick},
              {f.fiveSchedules.PointsLabel, f.fiveSchedules.PointsPerTick}};
  for (const Row& r : rows) {
    auto* box = qobject_cast<QComboBox*>(window->widgets().widget(r.box));
    auto* label = qobject_cast<QLabel*>(window->widgets().widget(r.label));
    ASSERT_NE(box, nullptr) << r.box.name();
    ASSERT_NE(label, nullptr) << r.label.name();
    ASSERT_EQ(box->itemText(box->count() - 1), "10000");
    // The box's text field holds its widest item.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance("10000")) << r.box.name();
    EXPECT_LE(r.box.left() + r.box.width(), r.box.parent()->width() - 2) << r.box.name();
    // The label's whole text ends before the box.
    EXPECT_EQ(label->text().toStdString(), r.label.caption());
    EXPECT_LE(r.label.left() + label->fontMetrics().horizontalAdvance(label->text()), r.box.left())
        << r.label.name();
  }
}

}  // namespace
}  // namespace kaldren::qt
