/*
 * Keeps the state of a window's controls in a tree and announces each real change once, so a
 * binding can mirror it. Setters compare first, store, then signal, and in some classes run the
 * program's handler last, so a handler reads the new state. User entry points mostly check that
 * the control is enabled and then hand the same setter to the window's dispatcher, found by
 * climbing to the root of the tree. Program calls use the setters directly and bypass the
 * dispatcher.
 */
#include "model/control.h"

#include <algorithm>

#include "model/action.h"
#include "model/form.h"

namespace kaldren::model {

// The parent's list holds plain pointers in construction order, which later fixes the order of
// pages; being listed gives the parent no ownership.
Control::Control(Kind kind, Control* parent, std::string name)
    : kind_(kind), parent_(parent), name_(std::move(name)) {
  if (parent_) parent_->children_.push_back(this);
}

// Parent and child may be destroyed in either order: a dying child leaves its parent's list, and a
// dying parent clears its children's back pointers, so their own destructors skip the erase. The
// children themselves are not deleted.
Control::~Control() {
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  for (Control* child : children_) child->parent_ = nullptr;
}

// Climbs to the topmost ancestor, which may be this control itself. A tree whose root is not a
// Form gives nullptr, and userEvent then runs the handler directly.
Form* Control::form() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == Kind::Form ? static_cast<Form*>(const_cast<Control*>(c)) : nullptr;
}

bool Control::userEvent(const std::function<void()>& fn) {
  if (Form* f = form()) return f->dispatch(fn);
  fn();
  return true;
}

// Ends the calling function when the value is unchanged, so it can only be the whole body of a
// void setter. The early return also stops a binding that writes back the value it was just shown
// from starting another round of notifications.
#define KALDREN_SETTER(field, value) \
  if (field == value) return;        \
  field = value;                     \
  notify();

void Control::setEnabled(bool on) { KALDREN_SETTER(enabled_, on) }
void Control::setVisible(bool on) { KALDREN_SETTER(visible_, on) }
void Control::setCaption(const std::string& text) { KALDREN_SETTER(caption_, text) }
void Control::setHint(const std::string& text) { KALDREN_SETTER(hint_, text) }
void Control::setFontColor(Color c) { KALDREN_SETTER(fontColor_, c) }
void Control::setFontPixels(int px) { KALDREN_SETTER(fontPixels_, px) }
void Control::setFontItalic(bool on) { KALDREN_SETTER(fontItalic_, on) }
#undef KALDREN_SETTER

// All four fields are stored before the one signal, so a listener never sees half of a move.
// Geometry raises `moved`, not `changed`.
void Control::setBounds(int l, int t, int w, int h) {
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  notifyMoved();
}
void Control::setLeft(int v) { setBounds(v, top_, width_, height_); }
void Control::setTop(int v) { setBounds(left_, v, width_, height_); }
void Control::setHeight(int v) { setBounds(left_, top_, width_, v); }

Label::Label(Control* parent, std::string name, std::string caption)
    : Control(Kind::Label, parent, std::move(name)) {
  setCaption(caption);
}

void Label::click() {
  if (enabled() && onClick) userEvent(onClick);
}

void Label::setTextFit(TextFit fit, char decSep) {
  if (fit == textFit_ && decSep == fitSeparator_) return;
  textFit_ = fit;
  fitSeparator_ = decSep;
  notify();
}

Panel::Panel(Control* parent, std::string name) : Control(Kind::Panel, parent, std::move(name)) {}

GroupBox::GroupBox(Control* parent, std::string name, std::string caption)
    : Control(Kind::GroupBox, parent, std::move(name)) {
  setCaption(caption);
}

Page::Page(Control* parent, std::string name, std::string caption)
    : Control(Kind::Page, parent, std::move(name)) {
  setCaption(caption);
}

PageControl::PageControl(Control* parent, std::string name)
    : Control(Kind::PageControl, parent, std::move(name)) {}

// Other kinds of children are skipped, so a page's index can differ from its place in children():
// with children Label, Page, Page, the first page has index 0.
std::vector<Page*> PageControl::pages() const {
  std::vector<Page*> out;
  for (Control* c : children())
    if (c->kind() == Kind::Page) out.push_back(static_cast<Page*>(c));
  return out;
}

// An index out of range leaves the current page as it is, whereas ComboBox::setItemIndex turns one
// into -1.
void PageControl::setActivePageIndex(int i) {
  if (i < 0 || i >= static_cast<int>(pages().size()) || i == active_) return;
  active_ = i;
  notify();
  if (onChange) onChange();
}

void PageControl::userSelect(int i) {
  // The lambda refers to the parameter `i` itself, so it must have run by the time userEvent
  // returns.
  userEvent([&] { setActivePageIndex(i); });
}

Button::Button(Control* parent, std::string name, std::string caption)
    : Control(Kind::Button, parent, std::move(name)) {
  setCaption(caption);
}

// The old connection is dropped before action_ is replaced, as the disconnect needs the old
// action. Passing null detaches the button, which keeps the last caption, hint and enabled state
// it took over.
void Button::setAction(Action* action) {
  if (action_) action_->changed.disconnect(actionConn_);
  action_ = action;
  if (!action_) return;
  auto sync = [this] {
    setCaption(action_->caption());
    setHint(action_->hint());
    setEnabled(action_->enabled());
  };
  actionConn_ = action_->changed.connect(sync);
  // Connecting only covers later changes; this call copies the action's present state.
  sync();
}

void Button::click() {
  if (!enabled()) return;
  // An action takes precedence: while one is set, the button's own onClick does not run.
  if (action_) {
    action_->userExecute();
    return;
  }
  if (onClick) userEvent(onClick);
}

Image::Image(Control* parent, std::string name, std::string picture, bool transparent)
    : Control(Kind::Image, parent, std::move(name)),
      picture_(std::move(picture)),
      transparent_(transparent) {}

void Image::click() {
  if (enabled() && onClick) userEvent(onClick);
}

CheckBox::CheckBox(Control* parent, std::string name, std::string caption)
    : Control(Kind::CheckBox, parent, std::move(name)) {
  setCaption(caption);
}

void CheckBox::setChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  notify();
  if (onClick) onClick();
}

void CheckBox::click() {
  if (!enabled()) return;
  userEvent([this] { setChecked(!checked_); });
}

RadioButton::RadioButton(Control* parent, std::string name, std::string caption)
    : Control(Kind::RadioButton, parent, std::move(name)) {
  setCaption(caption);
}

void RadioButton::setChecked(bool on) {
  if (on == checked_) return;
  checked_ = on;
  // This button is already marked checked when its siblings signal, so a listener on a cleared
  // sibling finds the new selection in place.
  if (on && parent()) {
    for (Control* c : parent()->children())
      if (c != this && c->kind() == Kind::RadioButton) {
        auto* r = static_cast<RadioButton*>(c);
        if (r->checked_) {
          r->checked_ = false;
          r->notify();
        }
      }
  }
  notify();
  if (on && onClick) onClick();
}

void RadioButton::click() {
  if (!enabled()) return;
  userEvent([this] { setChecked(true); });
}

ComboBox::ComboBox(Control* parent, std::string name)
    : Control(Kind::ComboBox, parent, std::move(name)) {}

void ComboBox::addItem(const std::string& text) {
  items_.push_back(text);
  notify();
}

void ComboBox::clearItems() {
  if (items_.empty() && index_ == -1) return;
  items_.clear();
  index_ = -1;
  notify();
}

void ComboBox::setItemIndex(int i) {
  if (i < -1 || i >= static_cast<int>(items_.size())) i = -1;
  if (i == index_) return;
  index_ = i;
  notify();
}

// index_ is either -1 or a valid position, because items are only appended, or cleared together
// with the index.
std::string ComboBox::text() const {
  return index_ >= 0 ? items_[static_cast<size_t>(index_)] : std::string();
}

void ComboBox::userSelect(int i) {
  if (!enabled()) return;
  userEvent([&] {
    // Compares the stored index rather than `i`, since setItemIndex may normalise it: with three
    // items and none selected, choosing 7 gives -1 again and onChange stays silent.
    const int before = index_;
    setItemIndex(i);
    if (index_ != before && onChange) onChange();
  });
}

// Needs min <= max, as std::clamp requires ordered bounds; an initial position outside them is
// pulled to the nearer one.
UpDown::UpDown(Control* parent, std::string name, int min, int max, int position)
    : Control(Kind::UpDown, parent, std::move(name)),
      min_(min),
      max_(max),
      position_(std::clamp(position, min, max)) {}

void UpDown::setPosition(int p) {
  p = std::clamp(p, min_, max_);
  if (p == position_) return;
  position_ = p;
  notify();
  if (onChangePosition) onChangePosition();
}

void UpDown::userSetPosition(int p) {
  if (!enabled()) return;
  userEvent([&] { setPosition(p); });
}

void UpDown::userMouseDown() {
  if (!enabled() || !onMouseDown) return;
  userEvent(onMouseDown);
}

TrackBar::TrackBar(Control* parent, std::string name, int min, int max, int position)
    : Control(Kind::TrackBar, parent, std::move(name)),
      min_(min),
      max_(max),
      position_(std::clamp(position, min, max)) {}

void TrackBar::setPosition(int p) {
  p = std::clamp(p, min_, max_);
  if (p == position_) return;
  position_ = p;
  notify();
  if (onChange) onChange();
}

void TrackBar::userSetPosition(int p) {
  if (!enabled()) return;
  userEvent([&] { setPosition(p); });
}

// Reversed bounds collapse to the minimum: min 10, max 3, value 7 gives the range 10 to 10 and the
// value 10. The clamp reads the members, which relies on min_ and max_ being declared before
// value_.
SpinEdit::SpinEdit(Control* parent, std::string name, int min, int max, int value)
    : Control(Kind::SpinEdit, parent, std::move(name)),
      min_(min),
      max_(std::max(min, max)),
      value_(std::clamp(value, min_, max_)) {}

void SpinEdit::setValue(int v) {
  v = std::clamp(v, min_, max_);
  if (v == value_) return;
  value_ = v;
  notify();
  if (onChange) onChange();
}

void SpinEdit::setMinimumText(const std::string& text) {
  if (text == minimumText_) return;
  minimumText_ = text;
  notify();
}

void SpinEdit::userSetValue(int v) {
  if (!enabled()) return;
  userEvent([&] { setValue(v); });
}

Edit::Edit(Control* parent, std::string name) : Control(Kind::Edit, parent, std::move(name)) {}

void Edit::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  notify();
  if (onChange) onChange();
}

void Edit::userSetText(const std::string& text) {
  if (!enabled()) return;
  userEvent([&] { setText(text); });
}

ProgressBar::ProgressBar(Control* parent, std::string name)
    : Control(Kind::ProgressBar, parent, std::move(name)) {}

void ProgressBar::setMax(int m) {
  if (m == max_) return;
  max_ = m;
  // Lowering the maximum pulls the position along under the same notification: 80 of 100 becomes
  // 50 after setMax(50), and raising the maximum again does not bring 80 back. The inner std::max
  // keeps the clamp's bounds ordered when the maximum is negative, which gives position 0.
  position_ = std::clamp(position_, 0, std::max(0, max_));
  notify();
}

void ProgressBar::setPosition(int p) {
  p = std::clamp(p, 0, std::max(0, max_));
  if (p == position_) return;
  position_ = p;
  notify();
}

}  // namespace kaldren::model
