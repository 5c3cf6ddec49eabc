#pragma once
// The headless model of a window's controls. Each object keeps the state the handlers
// read and write and carries its own semantics (a check box runs its handler exactly
// when its state changes, a radio button clears its siblings). The Qt binding mirrors
// the state into widgets through `changed` and calls the user-entry methods
// (click(), userSelect(), ...) which run through the window's dispatcher.
#include <functional>
#include <string>
#include <vector>

#include "model/color.h"
#include "model/fitted_text.h"
#include "model/signal.h"

// Qt defines `emit` as an empty macro; the member of that name must survive a Qt
// header included first.
#pragma push_macro("emit")
#undef emit

namespace kaldren::model {

class Form;

enum class Kind {
  Form,
  Page,
  PageControl,
  GroupBox,
  Label,
  Button,
  CheckBox,
  RadioButton,
  ComboBox,
  UpDown,
  TrackBar,
  ProgressBar,
  StringGrid,
  Chart,
  Panel,
  Image,
  SpinEdit,
  Edit
};

class Control {
 public:
  Control(Kind kind, Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  Control* parent() const { return parent_; }
  const std::vector<Control*>& children() const { return children_; }
  // The top-level window this control belongs to.
  Form* form() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool visible() const { return visible_; }
  void setVisible(bool on);

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setLeft(int v);
  void setTop(int v);
  void setHeight(int v);
  void setBounds(int left, int top, int width, int height);

  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& text);
  const std::string& hint() const { return hint_; }
  void setHint(const std::string& text);

  Color fontColor() const { return fontColor_; }
  void setFontColor(Color c);
  // Font height in pixels; 0 is the window's default font.
  int fontPixels() const { return fontPixels_; }
  void setFontPixels(int px);
  bool fontItalic() const { return fontItalic_; }
  void setFontItalic(bool on);

  // Any property changed; the binding refreshes the widget.
  Signal<> changed;
  // The window geometry (left/top/width/height) changed.
  Signal<> moved;

 protected:
  void notify() { changed.emit(); }
  // Runs a user event through the window's dispatcher (directly when there is none).
  bool userEvent(const std::function<void()>& fn);

 private:
  void notifyMoved() { moved.emit(); }

  Kind kind_;
  Control* parent_;
  std::string name_;
  std::vector<Control*> children_;
  bool enabled_ = true;
  bool visible_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string caption_;
  std::string hint_;
  Color fontColor_ = colors::Black;
  int fontPixels_ = 0;
  bool fontItalic_ = false;
};

class Label : public Control {
 public:
  Label(Control* parent, std::string name, std::string caption = {});
  // Some labels answer a click (the five schedules' information messages).
  std::function<void()> onClick;
  void click();

  // How the text is cut to the label's width: by default nothing is cut and the label
  // grows to its text. A cut label shows its whole text as its tip, unless it has a hint.
  TextFit textFit() const { return textFit_; }
  // The decimal separator of a number written anew with an exponent (see fittedText).
  char fitSeparator() const { return fitSeparator_; }
  void setTextFit(TextFit fit, char decSep = '.');

 private:
  TextFit textFit_ = TextFit::Grow;
  char fitSeparator_ = '.';
};

class Panel : public Control {
 public:
  Panel(Control* parent, std::string name);
};

// A picture from the program's own pictures, by name, drawn at the control's bounds.
// A transparent one shows only its shape: where the picture is clear, nothing is drawn.
class Image : public Control {
 public:
  Image(Control* parent, std::string name, std::string picture, bool transparent = false);
  const std::string& picture() const { return picture_; }
  bool transparent() const { return transparent_; }
  std::function<void()> onClick;
  void click();  // the user clicked the picture

 private:
  std::string picture_;
  bool transparent_;
};

class GroupBox : public Control {
 public:
  GroupBox(Control* parent, std::string name, std::string caption = {});
};

class Page : public Control {
 public:
  Page(Control* parent, std::string name, std::string caption);
};

class PageControl : public Control {
 public:
  PageControl(Control* parent, std::string name);
  int activePageIndex() const { return active_; }
  void setActivePageIndex(int i);
  // The pages in order (the Page children).
  std::vector<Page*> pages() const;
  std::function<void()> onChange;
  void userSelect(int i);

 private:
  int active_ = 0;
};

class Action;

class Button : public Control {
 public:
  Button(Control* parent, std::string name, std::string caption = {});
  // A button that shows an action takes its caption, hint and enabled state from it
  // and executes it when clicked.
  void setAction(Action* action);
  std::function<void()> onClick;
  // The user clicked: runs the action or the handler, when enabled.
  void click();

 private:
  Action* action_ = nullptr;
  int actionConn_ = 0;
};

class CheckBox : public Control {
 public:
  CheckBox(Control* parent, std::string name, std::string caption = {});
  bool checked() const { return checked_; }
  // Runs onClick when the state changes, also when the program sets it.
  void setChecked(bool on);
  std::function<void()> onClick;
  void click();  // the user toggles it

 private:
  bool checked_ = false;
};

class RadioButton : public Control {
 public:
  RadioButton(Control* parent, std::string name, std::string caption = {});
  bool checked() const { return checked_; }
  // Selecting clears the radio buttons of the same parent and runs onClick when the
  // button becomes selected; clearing runs no handler.
  void setChecked(bool on);
  std::function<void()> onClick;
  void click();  // the user selects it

 private:
  bool checked_ = false;
};

class ComboBox : public Control {
 public:
  ComboBox(Control* parent, std::string name);
  const std::vector<std::string>& items() const { return items_; }
  void addItem(const std::string& text);
  void clearItems();
  int itemIndex() const { return index_; }
  void setItemIndex(int i);  // -1 for none; out of range gives -1
  // The selected item's text, or empty.
  std::string text() const;
  std::function<void()> onChange;
  void userSelect(int i);

 private:
  std::vector<std::string> items_;
  int index_ = -1;
};

// An up-down control: position within [min, max]. onChangePosition runs on every change
// of the position, whoever makes it; onMouseDown when the user presses a button on it.
class UpDown : public Control {
 public:
  UpDown(Control* parent, std::string name, int min, int max, int position);
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return position_; }
  void setPosition(int p);
  std::function<void()> onChangePosition;
  std::function<void()> onMouseDown;
  void userSetPosition(int p);
  void userMouseDown();

 private:
  int min_, max_, position_;
};

class TrackBar : public Control {
 public:
  TrackBar(Control* parent, std::string name, int min, int max, int position);
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return position_; }
  // Runs onChange when the position changes, also when the program sets it.
  void setPosition(int p);
  std::function<void()> onChange;
  void userSetPosition(int p);

 private:
  int min_, max_, position_;
};

// A number typed or stepped within [min, max]. The lowest value may show a word of its
// own instead of the number (a length of 0 that stands for "all").
class SpinEdit : public Control {
 public:
  SpinEdit(Control* parent, std::string name, int min, int max, int value);
  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  // Runs onChange when the value changes, also when the program sets it.
  void setValue(int v);
  // Shown in place of the lowest value; empty: the number itself.
  const std::string& minimumText() const { return minimumText_; }
  void setMinimumText(const std::string& text);
  std::function<void()> onChange;
  void userSetValue(int v);

 private:
  int min_, max_, value_;
  std::string minimumText_;
};

// A line of text the user types (an interval, a zone's name).
class Edit : public Control {
 public:
  Edit(Control* parent, std::string name);
  const std::string& text() const { return text_; }
  // Runs onChange when the text changes, also when the program sets it.
  void setText(const std::string& text);
  std::function<void()> onChange;
  void userSetText(const std::string& text);

 private:
  std::string text_;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Control* parent, std::string name);
  int max() const { return max_; }
  int position() const { return position_; }
  void setMax(int m);
  void setPosition(int p);  // kept within [0, max]

 private:
  int max_ = 100;
  int position_ = 0;
};

}  // namespace kaldren::model

#pragma pop_macro("emit")
