// The control tree binding: model state reaches the widgets, the user's input reaches
// the model through its user-entry methods (and so through the dispatcher).
#include "qt/widget_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "base/error.h"
#include "model/form.h"
#include "qt/focus_mark_style.h"
#include "qt/up_down_widget.h"
#include "qt_app.h"
#include "support/scripted_services.h"

namespace kaldren::qt {
namespace {

using kaldren::testing::qtApp;
using kaldren::testing::ScriptedMessages;

// A form with one control of each kind the tests below drive, laid out by hand so that clicks and
// geometry checks can rely on fixed coordinates. The members are built in declaration order and
// the children take their parent's address, so group and pages stand before the controls placed on
// them.
struct TestForm : model::Form {
  explicit TestForm(model::Dispatcher* d) : model::Form("TestForm", "Test", d) {
    group.setBounds(10, 10, 120, 90);
    r1.setBounds(8, 16, 100, 17);
    r2.setBounds(8, 36, 100, 17);
    r3.setBounds(8, 56, 100, 17);
    // Checked before a tree exists, so the tree has to take over the state the model already has
    // and not just later changes.
    r1.setChecked(true);
    button.setBounds(140, 10, 75, 25);
    check.setBounds(140, 40, 100, 17);
    combo.setBounds(140, 60, 120, 21);
    upDown.setBounds(270, 10, 17, 21);
    track.setBounds(270, 40, 100, 26);
    progress.setBounds(270, 70, 100, 12);
    // Drawn under the group box's right part.
    label.setBounds(100, 50, 60, 14);
    // Ends at x = 400 and y = 320, inside the 420 x 340 host the tests make for this form.
    pages.setBounds(0, 120, 400, 200);
  }
  model::GroupBox group{this, "group", "Group"};
  model::RadioButton r1{&group, "r1", "One"};
  model::RadioButton r2{&group, "r2", "Two"};
  model::RadioButton r3{&group, "r3", "Three"};
  model::Button button{this, "button", "&Press"};
  model::CheckBox check{this, "check", "Check"};
  model::ComboBox combo{this, "combo"};
  // Range 1 to 10, starting at 7. The arrow, key and wheel cases below count from 7 and use 1 and
  // 10 as the ends where a step changes nothing.
  model::UpDown upDown{this, "upDown", 1, 10, 7};
  model::TrackBar track{this, "track", 1, 100, 50};
  model::ProgressBar progress{this, "progress"};
  model::Label label{this, "label", "Label"};
  model::PageControl pages{this, "pages"};
  model::Page first{&pages, "first", "First"};
  // The page at index 1, not shown at the start. The label on it lets tests see what happens to
  // the controls of a page nobody has opened yet.
  model::Page second{&pages, "second", "Second"};
  model::Label onPage{&second, "onPage", "on the page"};
};

// Shows a TestForm through a WidgetTree in a real, exposed window, so a test can act on either
// side and look at the other: it sets the model and reads the widget, or sends mouse and key
// events to the widget and reads the model.
class WidgetTreeTest : public ::testing::Test {
 protected:
  WidgetTreeTest() {
    // Qt needs its application object before the first widget is constructed.
    qtApp();
    host = std::make_unique<QWidget>();
    host->resize(420, 340);
    // Built before the host is shown, so the child widgets appear together with it; children added
    // to a visible parent would each have to be shown.
    tree = std::make_unique<WidgetTree>(form, host.get());
    host->show();
    // Input and grabs need a window that is really on the screen. A constructor cannot use the
    // ASSERT macros, which return from the function, hence EXPECT.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }
  ~WidgetTreeTest() override {
    tree.reset();
    host.reset();  // widgets go before the model they show
  }
  // The widget the tree made for a control, as the Qt class the test expects. A wrong class or a
  // control without a widget fails here under the control's name.
  template <class W>
  W* w(const model::Control& c) {
    W* widget = tree->widgetAs<W>(c);
    EXPECT_NE(widget, nullptr) << c.name();
    return widget;
  }

  // Declaration order matters: the dispatcher refers to messages, the form holds the dispatcher's
  // address and the tree is built on the form and the host, so each is constructed after what it
  // uses and destroyed before it.
  ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  TestForm form{&dispatcher};
  std::unique_ptr<QWidget> host;
  std::unique_ptr<WidgetTree> tree;
};

// The handler throws on purpose. The exception must not escape into Qt's event code, which does
// not support that: the dispatcher turns it into one error message, and the button goes on working
// afterwards.
TEST_F(WidgetTreeTest, ButtonClickRunsItsHandlerThroughTheDispatcher) {
  int clicks = 0;
  form.button.onClick = [&] {
    ++clicks;
    throw Error("boom");
  };
  auto* b = w<QPushButton>(form.button);
  EXPECT_EQ(b->text(), "&Press");
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(messages.errors, std::vector<std::string>{"boom"});

  form.button.setEnabled(false);
  EXPECT_FALSE(b->isEnabled());
  // The count stays at 1: a disabled button takes the click and runs no handler.
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  form.button.setCaption("Again");
  form.button.setHint("A hint");
  EXPECT_EQ(b->text(), "Again");
  EXPECT_EQ(b->toolTip(), "A hint");
}

TEST_F(WidgetTreeTest, CheckBoxFollowsTheModelBothWays) {
  int handled = 0;
  form.check.onClick = [&] { ++handled; };
  auto* c = w<QCheckBox>(form.check);
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_TRUE(form.check.checked());
  EXPECT_TRUE(c->isChecked());
  EXPECT_EQ(handled, 1);

  form.check.setChecked(false);  // the program sets it: the handler runs, the box follows
  EXPECT_FALSE(c->isChecked());
  EXPECT_EQ(handled, 2);
}

// The rule that one button of a group is selected is kept by the model, and the widgets just
// mirror it.
TEST_F(WidgetTreeTest, RadioExclusivityIsTheModels) {
  int selected2 = 0;
  form.r2.onClick = [&] { ++selected2; };
  auto* r1 = w<QRadioButton>(form.r1);
  auto* r2 = w<QRadioButton>(form.r2);
  auto* r3 = w<QRadioButton>(form.r3);
  // Qt's own exclusivity must be off. It would refuse to uncheck the last selected button, so the
  // cleared group at the end could not be shown. With it off, a second click on a checked button
  // would toggle it in Qt, so the model's state has to be put back.
  EXPECT_FALSE(r1->autoExclusive());
  EXPECT_TRUE(r1->isChecked());

  QTest::mouseClick(r2, Qt::LeftButton);
  EXPECT_TRUE(form.r2.checked());
  EXPECT_FALSE(form.r1.checked());
  EXPECT_FALSE(r1->isChecked());
  EXPECT_TRUE(r2->isChecked());
  EXPECT_EQ(selected2, 1);

  // Clicking the selected one again leaves it selected and runs nothing.
  QTest::mouseClick(r2, Qt::LeftButton);
  EXPECT_TRUE(r2->isChecked());
  EXPECT_EQ(selected2, 1);

  // The program may clear the whole group.
  form.r2.setChecked(false);
  EXPECT_FALSE(r1->isChecked());
  EXPECT_FALSE(r2->isChecked());
  EXPECT_FALSE(r3->isChecked());
}

TEST_F(WidgetTreeTest, ComboBoxItemsIndexAndUserSelection) {
  int changes = 0;
  form.combo.onChange = [&] { ++changes; };
  auto* c = w<QComboBox>(form.combo);
  for (const char* t : {"Time", "U", "I"}) form.combo.addItem(t);
  form.combo.setItemIndex(0);
  ASSERT_EQ(c->count(), 3);
  EXPECT_EQ(c->itemText(2), "I");
  EXPECT_EQ(c->currentIndex(), 0);
  EXPECT_EQ(changes, 0);  // the program's selection runs no handler

  c->setFocus();
  // One step down from index 0 gives 1. This time the change is the user's, so onChange runs,
  // unlike after setItemIndex above.
  QTest::keyClick(c, Qt::Key_Down);
  EXPECT_EQ(form.combo.itemIndex(), 1);
  EXPECT_EQ(c->currentIndex(), 1);
  EXPECT_EQ(changes, 1);

  form.combo.clearItems();
  EXPECT_EQ(c->count(), 0);
  form.combo.addItem("New");
  ASSERT_EQ(c->count(), 1);
  EXPECT_EQ(c->itemText(0), "New");
  // Qt selects the first item added to an empty combo box by itself. The model has no selection
  // after clearItems, so the widget must be held at -1.
  EXPECT_EQ(c->currentIndex(), -1);
}

// One user action on the up-down and its outcome: the position to start from, what to do to the
// widget, then the position and the number of calls of each handler expected afterwards.
struct UpDownCase {
  const char* name;
  int start;
  std::function<void(UpDownWidget*)> act;
  int position;
  int mouseDowns;
  int changes;
};

// A press on an arrow counts as a mouse-down even when the position is at its end and cannot
// change; keys and the wheel give no mouse-down. For example, the up arrow at 10 leaves 10 with
// one mouse-down and no change.
TEST_F(WidgetTreeTest, UpDownArrowsKeysAndWheel) {
  // Sends a wheel event with the given angle delta, where 120 is one notch. So -240 is two notches
  // and takes 7 to 5 in two separate changes, while 60 is less than a notch and moves nothing.
  // sendEvent delivers at once, so the counters can be read straight after.
  auto wheel = [](UpDownWidget* u, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(u->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(u, &e);
  };
  const UpDownCase cases[] = {
      {"up arrow", 7, [](UpDownWidget* u) { QTest::mouseClick(u->upButton(), Qt::LeftButton); }, 8,
       1, 1},
      {"down arrow", 7, [](UpDownWidget* u) { QTest::mouseClick(u->downButton(), Qt::LeftButton); },
       6, 1, 1},
      {"up at the top", 10,
       [](UpDownWidget* u) { QTest::mouseClick(u->upButton(), Qt::LeftButton); }, 10, 1, 0},
      {"down at the bottom", 1,
       [](UpDownWidget* u) { QTest::mouseClick(u->downButton(), Qt::LeftButton); }, 1, 1, 0},
      {"key up", 7, [](UpDownWidget* u) { QTest::keyClick(u, Qt::Key_Up); }, 8, 0, 1},
      {"key down", 7, [](UpDownWidget* u) { QTest::keyClick(u, Qt::Key_Down); }, 6, 0, 1},
      {"wheel up a notch", 7, [&](UpDownWidget* u) { wheel(u, 120); }, 8, 0, 1},
      {"wheel down two notches", 7, [&](UpDownWidget* u) { wheel(u, -240); }, 5, 0, 2},
      {"half a notch", 7, [&](UpDownWidget* u) { wheel(u, 60); }, 7, 0, 0},
  };
  auto* u = w<UpDownWidget>(form.upDown);
  for (const UpDownCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the counting handlers are installed, so that going to the start position is not
    // counted as the user's change.
    form.upDown.setPosition(c.start);
    int downs = 0, changes = 0;
    form.upDown.onMouseDown = [&] { ++downs; };
    form.upDown.onChangePosition = [&] { ++changes; };
    c.act(u);
    EXPECT_EQ(form.upDown.position(), c.position);
    EXPECT_EQ(downs, c.mouseDowns);
    EXPECT_EQ(changes, c.changes);
    // The handler holds this round's counter by reference, so it is dropped before the counter
    // goes out of scope and the next round sets the position.
    form.upDown.onChangePosition = nullptr;
  }
}

// Disabling the model's control must stop input at the arrows too, so the position stays at the 7
// the form gave it.
TEST_F(WidgetTreeTest, DisabledUpDownIgnoresTheUser) {
  auto* u = w<UpDownWidget>(form.upDown);
  form.upDown.setEnabled(false);
  EXPECT_FALSE(u->isEnabled());
  QTest::mouseClick(u->upButton(), Qt::LeftButton);
  EXPECT_EQ(form.upDown.position(), 7);
}

TEST_F(WidgetTreeTest, TrackBarFollowsWithoutEchoes) {
  int changes = 0;
  form.track.onChange = [&] { ++changes; };
  auto* s = w<QSlider>(form.track);
  EXPECT_EQ(s->minimum(), 1);
  EXPECT_EQ(s->maximum(), 100);
  EXPECT_EQ(s->value(), 50);

  s->setFocus();
  // A key moves by a single step, 50 to 51, and the handler runs once although both the slider and
  // the model have changed.
  QTest::keyClick(s, Qt::Key_Right);
  EXPECT_EQ(form.track.position(), 51);
  EXPECT_EQ(changes, 1);

  form.track.setPosition(80);
  EXPECT_EQ(s->value(), 80);
  EXPECT_EQ(changes, 2);  // the model's own handler, once: no echo from the slider
}

// A click on the groove beside the handle moves the position a page (a tenth of the
// range) towards the click, not one step.
TEST_F(WidgetTreeTest, AClickOnTheTrackBarsGrooveJumpsAPage) {
  auto* s = w<QSlider>(form.track);
  QStyleOptionSlider opt;
  // initFrom fills in just the general part of the option, such as the rectangle and the state.
  // The orientation, range and position have to be copied by hand, or the style would work out the
  // handle's place from the wrong values.
  opt.initFrom(s);
  opt.orientation = s->orientation();
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  // Asks the style where the handle is now. It is worked out afresh at each call because the
  // handle moves with the value: the first click is placed beside the handle at 50, the second
  // beside the handle at 60.
  auto handle = [&] {
    opt.sliderPosition = opt.sliderValue = s->value();
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
  };
  const QPoint right(handle().right() + 10, s->height() / 2);
  QTest::mouseClick(s, Qt::LeftButton, {}, right);
  EXPECT_EQ(form.track.position(), 60);
  const QPoint left(handle().left() - 10, s->height() / 2);
  QTest::mouseClick(s, Qt::LeftButton, {}, left);
  EXPECT_EQ(form.track.position(), 50);
}

// The control with the focus shows it however the focus came (here a click), in the
// program's style: its picture differs from the one without the focus.
TEST_F(WidgetTreeTest, EveryControlShowsItsFocusMark) {
  static QStyle* const style = new FocusMarkStyle;  // outlives every widget
  for (const char* t : {"first", "second"}) form.combo.addItem(t);
  // A widget has the keyboard focus only while its window is active, so hasFocus below would fail
  // without this.
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
  const std::pair<const char*, QWidget*> cases[] = {
      {"button", w<QPushButton>(form.button)},    {"check box", w<QCheckBox>(form.check)},
      {"radio button", w<QRadioButton>(form.r1)}, {"combo box", w<QComboBox>(form.combo)},
      {"up-down", w<UpDownWidget>(form.upDown)},  {"track bar", w<QSlider>(form.track)}};
  for (const auto& [name, widget] : cases) {
    SCOPED_TRACE(name);
    widget->setStyle(style);
    const QImage without = widget->grab().toImage();
    widget->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(widget->hasFocus());
    const QImage with = widget->grab().toImage();
    EXPECT_NE(with, without);
    widget->clearFocus();
    // The picture must return to what it was, which shows that the difference came from the focus
    // and not from some other change between the two grabs.
    EXPECT_EQ(widget->grab().toImage(), without);
  }
}

// A line of text: what the user types reaches the model through the dispatcher, what
// the program sets shows, with no echo of it back.
TEST(WidgetTreeEdit, TypedTextReachesTheModelAndTheModelsTextShows) {
  qtApp();
  ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  struct EditForm : model::Form {
    explicit EditForm(model::Dispatcher* d) : model::Form("EditForm", "Edit", d) {
      edit.setBounds(10, 10, 150, 21);
    }
    model::Edit edit{this, "edit"};
  } form{&dispatcher};
  std::vector<std::string> seen;
  form.edit.onChange = [&] { seen.push_back(form.edit.text()); };
  auto host = std::make_unique<QWidget>();
  auto tree = std::make_unique<WidgetTree>(form, host.get());
  host->show();
  auto* line = tree->widgetAs<QLineEdit>(form.edit);
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "1 ms");
  EXPECT_EQ(form.edit.text(), "1 ms");
  EXPECT_EQ(seen.back(), "1 ms");
  // How often typing runs the handler is left open; what counts is that the program's change adds
  // exactly one call to it.
  const size_t typed = seen.size();
  form.edit.setText("1000 Hz");
  EXPECT_EQ(line->text(), "1000 Hz");
  EXPECT_EQ(seen.size(), typed + 1);  // the program's own change, once
  form.edit.setEnabled(false);
  EXPECT_FALSE(line->isEnabled());
  tree.reset();
  host.reset();
}

TEST_F(WidgetTreeTest, ProgressBarRangeAndPosition) {
  auto* p = w<QProgressBar>(form.progress);
  form.progress.setMax(200);
  form.progress.setPosition(50);
  EXPECT_EQ(p->maximum(), 200);
  EXPECT_EQ(p->value(), 50);
  // An empty range shows an empty bar, not Qt's busy indicator.
  form.progress.setMax(0);
  EXPECT_GT(p->maximum(), p->minimum());
  EXPECT_EQ(p->value(), 0);
}

// Geometry, visibility and font are changed after the widgets are built, and each change must
// arrive at the widget without a further call to the tree.
TEST_F(WidgetTreeTest, GeometryVisibilityAndFont) {
  auto* b = w<QPushButton>(form.button);
  form.button.setBounds(20, 30, 90, 40);
  EXPECT_EQ(b->geometry(), QRect(20, 30, 90, 40));
  form.button.setVisible(false);
  // isHidden tells whether the widget itself was hidden, and isVisible also needs its parents to
  // be showing, so each check is the stricter one for its case.
  EXPECT_TRUE(b->isHidden());
  form.button.setVisible(true);
  EXPECT_TRUE(b->isVisible());

  auto* l = w<QLabel>(form.label);
  form.label.setFontColor(model::colors::Red);
  form.label.setFontPixels(19);
  form.label.setFontItalic(true);
  EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(l->font().pixelSize(), 19);
  EXPECT_TRUE(l->font().italic());
  form.label.setFontColor(model::colors::Black);
  form.label.setFontPixels(0);
  form.label.setFontItalic(false);
  // A font size of 0 means no size of the label's own: with italic off again, the label is back at
  // the font it takes from its host.
  EXPECT_EQ(l->font(), host->font());
}

// Without a text fit the label's 60 pixels are a minimum for a long caption: the width grows to
// the text while the top left corner stays in place.
TEST_F(WidgetTreeTest, OneLineLabelGrowsToItsText) {
  auto* l = w<QLabel>(form.label);
  form.label.setCaption("a caption much longer than sixty pixels");
  EXPECT_EQ(l->text(), "a caption much longer than sixty pixels");
  EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
  EXPECT_EQ(l->pos(), QPoint(100, 50));
}

TEST_F(WidgetTreeTest, FittedLabelCutsItsTextAndTipsItWhole) {
  auto* l = w<QLabel>(form.label);
  const QString whole = QStringLiteral("1.23404147413005E-7");
  form.label.setTextFit(model::TextFit::Number);
  form.label.setCaption(whole.toStdString());
  // Digits go from the mantissa; the exponent stays and the label keeps its width.
  EXPECT_TRUE(l->text().endsWith(QStringLiteral("E-7"))) << l->text().toStdString();
  EXPECT_LT(l->text().size(), whole.size());
  EXPECT_TRUE(whole.startsWith(l->text().left(3))) << l->text().toStdString();
  // The text gets the label's 60 pixels less 2, and the label itself must not grow as a label
  // without a fit does.
  EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), 58);
  EXPECT_EQ(l->width(), 60);
  EXPECT_EQ(l->toolTip(), whole);
  // The cut is made for display alone; the model keeps the caption as the program set it.
  EXPECT_EQ(form.label.caption(), whole.toStdString());

  // A text that fits is shown as it is, with no tip.
  form.label.setCaption("1.5");
  EXPECT_EQ(l->text(), "1.5");
  EXPECT_EQ(l->toolTip(), QString());

  // A title ends in "…"; the label's own hint stays its tip.
  form.label.setTextFit(model::TextFit::Title);
  form.label.setHint("Abgastemperatur vor Turbine [°C]");
  form.label.setCaption("Abgastemperatur vor Turbine [°C]");
  EXPECT_TRUE(l->text().endsWith(QStringLiteral("…"))) << l->text().toStdString();
  EXPECT_TRUE(l->text().startsWith(QStringLiteral("Abg"))) << l->text().toStdString();
  EXPECT_EQ(l->toolTip(), QStringLiteral("Abgastemperatur vor Turbine [°C]"));
}

// A label that shrinks its font keeps its whole text and its width; a text that fits
// keeps the font it was given.
TEST_F(WidgetTreeTest, ShrinkingLabelFitsItsWholeTextWithinItsWidth) {
  auto* l = w<QLabel>(form.label);
  form.label.setBounds(100, 50, 120, 24);
  form.label.setFontPixels(19);
  form.label.setTextFit(model::TextFit::Shrink);
  form.label.setCaption("T= 4 s.");
  EXPECT_EQ(l->font().pixelSize(), 19);
  form.label.setCaption("T= 19999999 s.");
  EXPECT_EQ(l->text(), "T= 19999999 s.");
  EXPECT_LT(l->font().pixelSize(), 19);
  // The bounds are 120 pixels wide and the text gets 2 less, as with the other fits.
  EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), 118);
  EXPECT_EQ(l->width(), 120);
  form.label.setCaption("T= 4 s.");
  // The size is found anew from the 19 pixels asked for, not from the last shrunken size, so a
  // short text brings the full size back.
  EXPECT_EQ(l->font().pixelSize(), 19);
}

TEST_F(WidgetTreeTest, LabelsLieUnderTheControlsBesideThem) {
  // The label overlaps the group box; the box is on top, as in the layout's toolkit.
  QWidget* top = host->childAt(110, 55);
  // The point is (100, 45) inside the group box, where the second radio button lies (x 8 to 108, y
  // 36 to 53). So the topmost widget may be that button and not the box, and both answers show
  // that the label is underneath.
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top == w<QGroupBox>(form.group) || top->parentWidget() == w<QGroupBox>(form.group))
      << top->metaObject()->className();
}

// Labels in a group box on a page: one clear inside the box, one on its title's line,
// one across its frame.
struct BoxedLabels : model::Form {
  explicit BoxedLabels(model::Dispatcher* d) : model::Form("BoxedLabels", "Boxed", d) {
    pages.setBounds(0, 0, 300, 200);
    box.setBounds(10, 10, 280, 120);
    // In the box's coordinates, with the box 280 x 120: this label covers x 20 to 180 and y 40 to
    // 54, clear of every edge. The next starts at y 0, on the title's line, and the last runs from
    // x 230 to 310, across the right edge at 280.
    inside.setBounds(20, 40, 160, 14);
    onTitle.setBounds(4, 0, 120, 14);
    acrossFrame.setBounds(230, 60, 80, 14);
  }
  model::PageControl pages{this, "pages"};
  model::Page page{&pages, "page", "Page"};
  model::GroupBox box{&page, "box", "Run"};
  model::Label inside{&box, "inside", "12:34"};
  model::Label onTitle{&box, "onTitle", "on the title"};
  model::Label acrossFrame{&box, "acrossFrame", "across"};
};

// Shows the BoxedLabels form in an exposed window and adds helpers that compare pixels. A label
// that fills its own background must look exactly like a transparent one, so the tests check both
// the fill and the picture.
class BoxedLabelTest : public ::testing::Test {
 protected:
  BoxedLabelTest() {
    qtApp();
    host = std::make_unique<QWidget>();
    host->resize(320, 220);
    tree = std::make_unique<WidgetTree>(form, host.get());
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }
  ~BoxedLabelTest() override {
    tree.reset();
    host.reset();
  }
  QLabel* label(const model::Label& c) { return tree->widgetAs<QLabel>(c); }
  // Whether the label paints all of itself, so that nothing beneath it is repainted.
  bool opaque(const model::Label& c) { return label(c)->testAttribute(Qt::WA_OpaquePaintEvent); }
  // What the window shows in the label's rectangle. The grab is taken from the host, so the box
  // and page behind the label are in it, and waiting events are handled first so that pending
  // changes are included.
  QImage shown(QLabel* l) {
    QApplication::processEvents();
    return host->grab(QRect(l->mapTo(host.get(), QPoint()), l->size())).toImage();
  }
  // What a plain, clear label of the same text at the same place shows.
  QImage shownClear(QLabel* l) {
    QLabel clear(l->text(), l->parentWidget());
    clear.setPalette(l->palette());
    clear.setFont(l->font());
    clear.setAlignment(l->alignment());
    clear.setGeometry(l->geometry());
    clear.show();
    l->hide();
    const QImage image = shown(l);
    l->show();
    return image;
  }

  ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  BoxedLabels form{&dispatcher};
  std::unique_ptr<QWidget> host;
  std::unique_ptr<WidgetTree> tree;
};

TEST_F(BoxedLabelTest, OnlyALabelClearOfFrameAndTitleFillsItself) {
  EXPECT_TRUE(opaque(form.inside));
  EXPECT_FALSE(opaque(form.onTitle));
  EXPECT_FALSE(opaque(form.acrossFrame));
  // Moved onto the frame it leaves its fill; back inside, it fills again.
  form.inside.setBounds(-2, 40, 80, 14);
  EXPECT_FALSE(opaque(form.inside));
  form.inside.setBounds(20, 40, 160, 14);
  EXPECT_TRUE(opaque(form.inside));
}

TEST_F(BoxedLabelTest, AFilledLabelShowsTheSamePixelsAsAClearOne) {
  QLabel* l = label(form.inside);
  // The empty caption leaves nothing but the fill to compare. The last one mixes Cyrillic with
  // letter pairs that some fonts draw as ligatures, where a different way of drawing the text
  // would show.
  for (const char* text : {"12:34", "", "0:00:59", "Время 1 ч 02 мин, fi ff"}) {
    form.inside.setCaption(text);
    EXPECT_EQ(shown(l), shownClear(l)) << text;
  }
  // A font colour of its own, then the page's colour changes: the fill follows it.
  form.inside.setFontColor(model::colors::Red);
  // The label's parent is the group box and the box's parent is the page, whose background shows
  // through the box and so is the colour the fill must have.
  QWidget* page = l->parentWidget()->parentWidget();
  QPalette pal = page->palette();
  pal.setColor(page->backgroundRole(), QColor(200, 220, 240));
  page->setPalette(pal);
  QApplication::processEvents();
  EXPECT_TRUE(opaque(form.inside));
  const QImage filled = shown(l);
  // The bottom right pixel is taken as background rather than text, so it shows the fill's colour
  // directly. Comparing with the clear label alone would not prove that the new colour had
  // arrived.
  EXPECT_EQ(filled.pixelColor(filled.width() - 1, filled.height() - 1), QColor(200, 220, 240));
  EXPECT_EQ(filled, shownClear(l));
}

// Neither the label nor the box moves here: a change of the box's caption alone must make the tree
// decide about the label again. The label starts at x = 100, beyond a title of one letter, but
// close enough to the title's line for a long title to reach it.
TEST_F(BoxedLabelTest, ALongerTitleOverALabelEndsItsFill) {
  form.inside.setBounds(100, 12, 60, 14);
  form.box.setCaption("R");
  EXPECT_TRUE(opaque(form.inside));
  form.box.setCaption("A title long enough to run over the label");
  EXPECT_FALSE(opaque(form.inside));
}

TEST_F(WidgetTreeTest, PageControlTabsAndSelection) {
  int changes = 0;
  form.pages.onChange = [&] { ++changes; };
  auto* tabs = w<QTabWidget>(form.pages);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Second");
  EXPECT_EQ(tabs->currentIndex(), 0);
  // The controls of a page are direct children of the tab's own widget, so their bounds count from
  // the page's corner.
  EXPECT_EQ(w<QLabel>(form.onPage)->parentWidget(), tabs->widget(1));

  form.pages.setActivePageIndex(1);
  EXPECT_EQ(tabs->currentIndex(), 1);
  // Unlike the combo box, a page control runs onChange for the program's selection as well as for
  // the user's.
  EXPECT_EQ(changes, 1);

  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
  EXPECT_EQ(form.pages.activePageIndex(), 0);
  EXPECT_EQ(changes, 2);

  form.second.setCaption("Renamed");
  EXPECT_EQ(tabs->tabText(1), "Renamed");
  form.second.setVisible(false);
  EXPECT_FALSE(tabs->isTabVisible(1));
}

// How a page held back comes to be built: shown, or one of its controls asked for.
class HeldBackPageTest : public ::testing::TestWithParam<bool> {};

// With hidden pages held back, the model goes on changing while the label has no widget, and the
// widget built later must start from the model's present state. The parameter picks what triggers
// the building: selecting the page, or asking the tree for the label.
TEST_P(HeldBackPageTest, IsBuiltWhenShownOrAskedForWithWhatTheModelSaysMeanwhile) {
  const bool shown = GetParam();
  qtApp();
  ScriptedMessages messages;
  model::Dispatcher dispatcher{messages};
  TestForm form{&dispatcher};
  auto host = std::make_unique<QWidget>();
  host->resize(420, 340);
  WidgetTree tree(form, host.get(), WidgetTree::HiddenPages::BuiltWhenShown);
  int built = 0;
  tree.pageBuilt = [&] { ++built; };
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  // builtWidget just looks and gives null for a control not built yet, whereas widget builds the
  // page when needed. The checks here must use the former, or they would cause what they are
  // testing for.
  EXPECT_NE(tree.builtWidget(form.button), nullptr);  // not on a page
  EXPECT_NE(tree.builtWidget(form.second), nullptr);  // the page itself, for its tab
  EXPECT_EQ(tree.builtWidget(form.onPage), nullptr);

  form.onPage.setCaption("Changed meanwhile");
  form.onPage.setBounds(5, 6, 120, 14);
  if (shown)
    form.pages.setActivePageIndex(1);
  else
    EXPECT_NE(tree.widget(form.onPage), nullptr);
  // Looked up without building, so when the page was shown, a label found here proves that showing
  // it was enough.
  auto* label = qobject_cast<QLabel*>(tree.builtWidget(form.onPage));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(built, 1);
  auto* tabs = tree.widgetAs<QTabWidget>(form.pages);
  EXPECT_EQ(label->parentWidget(), tabs->widget(1));
  EXPECT_EQ(label->text(), "Changed meanwhile");
  EXPECT_EQ(label->pos(), QPoint(5, 6));
  // Asking for the control builds its page but does not select it, so the label stays out of sight
  // until the tab is opened.
  EXPECT_EQ(label->isVisible(), shown);

  // Built once: showing it again, or asking again, builds nothing more.
  form.pages.setActivePageIndex(0);
  // In the case where the label was asked for, this is the first time the page is really shown; it
  // must use the widgets already there, so the count stays at 1 and the pointer is the same.
  form.pages.setActivePageIndex(1);
  EXPECT_EQ(tree.widget(form.onPage), label);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(built, 1);
  // A label built late must be tied to the model like the others and follow changes made after it
  // was built.
  form.onPage.setCaption("Followed");
  QApplication::processEvents();
  EXPECT_EQ(label->text(), "Followed");
  host.reset();
}

// Names the two runs after what triggers the building, so a failure tells which way it was.
INSTANTIATE_TEST_SUITE_P(Ways, HeldBackPageTest, ::testing::Values(true, false),
                         [](const auto& way) { return way.param ? "Shown" : "AskedFor"; });

}  // namespace
}  // namespace kaldren::qt
