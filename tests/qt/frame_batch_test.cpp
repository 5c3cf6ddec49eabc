// Refreshes asked for while a batch is open run once each when it ends; a timer's
// wake-up opens one, so the widgets show the ticks of one wake-up once.
#include "qt/frame_batch.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "model/form.h"
#include "qt/widget_tree.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

TEST(FrameBatch, RefreshesOnceEachAtTheEndInTheOrderAsked) {
  std::vector<std::string> ran;
  const int a = 0, b = 0;
  FrameBatch::refresh(&a, [&] { ran.push_back("outside"); });
  EXPECT_EQ(ran, std::vector<std::string>{"outside"});  // no batch: at once
  ran.clear();
  {
    const FrameBatch batch;
    EXPECT_TRUE(FrameBatch::open());
    FrameBatch::refresh(&a, [&] { ran.push_back("a"); });
    FrameBatch::refresh(&b, [&] { ran.push_back("b"); });
    FrameBatch::refresh(&a, [&] { ran.push_back("a again"); });
    {
      const FrameBatch inner;  // joins the outer one
      FrameBatch::refresh(&b, [&] { ran.push_back("b again"); });
    }
    EXPECT_TRUE(ran.empty());
  }
  EXPECT_FALSE(FrameBatch::open());
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST(FrameBatch, ARefreshAskedForDuringTheEndRunsInTheSameRound) {
  std::vector<std::string> ran;
  const int a = 0, b = 0;
  {
    const FrameBatch batch;
    FrameBatch::refresh(&a, [&] {
      ran.push_back("a");
      // A refresh that changes something shown by another, or by itself again.
      FrameBatch::refresh(&b, [&] { ran.push_back("b"); });
      FrameBatch::refresh(&a, [&] { ran.push_back("a again"); });
    });
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a again"}));
  EXPECT_FALSE(FrameBatch::open());
}

struct RunForm : model::Form {
  explicit RunForm(model::Dispatcher* d) : model::Form("RunForm", "Run", d) {
    group.setBounds(0, 0, 140, 80);
    time.setBounds(8, 18, 121, 14);
    progress.setBounds(8, 40, 117, 12);
    button.setBounds(150, 10, 75, 25);
  }
  model::GroupBox group{this, "group", "Schedule info"};
  model::Label time{&group, "time"};
  model::ProgressBar progress{&group, "progress"};
  model::Button button{this, "button", "Construct"};
};

class BatchedWidgetsTest : public ::testing::Test {
 protected:
  BatchedWidgetsTest() {
    testing::qtApp();
    host_ = std::make_unique<QWidget>();
    tree_ = std::make_unique<WidgetTree>(form_, host_.get());
    host_->show();
    form_.progress.setMax(1000);
  }
  ~BatchedWidgetsTest() override {
    tree_.reset();
    host_.reset();
  }

  testing::ScriptedMessages messages_;
  model::Dispatcher dispatcher_{messages_};
  RunForm form_{&dispatcher_};
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<WidgetTree> tree_;
};

TEST_F(BatchedWidgetsTest, TextsAndProgressShowTheLastStateOfABatchOnce) {
  auto* label = tree_->widgetAs<QLabel>(form_.time);
  auto* bar = tree_->widgetAs<QProgressBar>(form_.progress);
  auto* group = tree_->widgetAs<QWidget>(form_.group);
  ASSERT_TRUE(label && bar && group);
  // Each refresh shows the control's hint, new at every change here, which the widget
  // hears as an event.
  struct Refreshes : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ToolTipChange) ++count;
      return false;
    }
  } refreshes;
  label->installEventFilter(&refreshes);
  {
    const FrameBatch batch;  // as a timer's wake-up runs its ticks
    for (int s = 0; s < 16; ++s) {
      form_.time.setCaption("T= " + std::to_string(s / 2) + " s.");
      form_.time.setHint("tick " + std::to_string(s));
      form_.progress.setPosition(s + 1);
      form_.group.setCaption("Schedule info " + std::to_string(s));
    }
    // Nothing reached the widgets yet.
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(refreshes.count, 0);
  }
  EXPECT_EQ(label->text(), "T= 7 s.");
  EXPECT_EQ(bar->value(), 16);
  EXPECT_EQ(qobject_cast<QGroupBox*>(group)->title(), "Schedule info 15");
  EXPECT_EQ(refreshes.count, 1);  // one refresh of the label for sixteen changes
  EXPECT_EQ(label->toolTip(), "tick 15");
}

TEST_F(BatchedWidgetsTest, ARunsProgressReachesTheBarAPixelAtATime) {
  auto* bar = tree_->widgetAs<QProgressBar>(form_.progress);
  ASSERT_NE(bar, nullptr);
  const int width = bar->width();  // of a bar whose range is 1000
  ASSERT_GT(width, 10);
  const int pixel = (1000 + width - 1) / width;  // the steps that move the bar a pixel
  form_.progress.setPosition(100);
  EXPECT_EQ(bar->value(), 100);
  auto frame = [&](int position) {
    const FrameBatch batch;
    form_.progress.setPosition(position);
  };
  frame(100 + pixel - 1);
  EXPECT_EQ(bar->value(), 100) << "less than a pixel waits";
  frame(100 + pixel);
  EXPECT_EQ(bar->value(), 100 + pixel);
  frame(1000);
  EXPECT_EQ(bar->value(), 1000) << "the end of the range shows at once";
  frame(0);
  EXPECT_EQ(bar->value(), 0);
  frame(1);
  form_.progress.setPosition(2);  // outside a run's frames
  EXPECT_EQ(bar->value(), 2);
}

TEST_F(BatchedWidgetsTest, CommandsFollowAtOnceEvenInABatch) {
  // The end of a run enables its commands inside the wake-up: those show at once.
  auto* b = tree_->widgetAs<QPushButton>(form_.button);
  ASSERT_NE(b, nullptr);
  const FrameBatch batch;
  form_.button.setEnabled(false);
  EXPECT_FALSE(b->isEnabled());
  form_.button.setCaption("Stop");
  EXPECT_EQ(b->text(), "Stop");
}

TEST_F(BatchedWidgetsTest, AWidgetGoneBeforeTheEndIsSkipped) {
  {
    const FrameBatch batch;
    form_.time.setCaption("T= 1 s.");
    tree_.reset();  // the window closed inside the wake-up
  }
  EXPECT_FALSE(FrameBatch::open());  // and no refresh reached the deleted label
}

}  // namespace
}  // namespace kaldren::qt
