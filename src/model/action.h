#pragma once
// Commands: an action carries caption, hint, shortcut and enabled state; every menu
// item, tool button and button that shows it displays its caption and invokes it.
#include <functional>
#include <string>
#include <vector>

#include "model/signal.h"

namespace kaldren::model {

class Form;

class Action {
 public:
  Action(Form* owner, std::string name, std::string caption, std::string hint, std::string shortcut,
         bool enabled);
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& text);
  const std::string& hint() const { return hint_; }
  void setHint(const std::string& text);
  // Portable key sequence text ("Ctrl+Shift+S"); empty for none.
  const std::string& shortcut() const { return shortcut_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Whether its menu entries show at all (a list of recent files shows only the slots it
  // fills); visible at creation.
  bool visible() const { return visible_; }
  void setVisible(bool on);

  std::function<void()> onExecute;
  // Runs the handler when the action is enabled; returns whether it ran.
  bool execute();
  // The user invoked it (menu, tool bar, shortcut): through the dispatcher.
  void userExecute();

  Signal<> changed;

 private:
  Form* owner_;
  std::string name_, caption_, hint_, shortcut_;
  bool enabled_;
  bool visible_ = true;
};

// A menu entry: an action, a plain item with its own handler, a separator or a submenu.
struct MenuItem {
  std::string name;
  std::string caption;  // shown instead of the action's caption when not empty
  Action* action = nullptr;
  bool separator = false;
  std::function<void()> onClick;
  std::vector<MenuItem> items;
};

struct ToolButton {
  Action* action = nullptr;  // nullptr: a separator
  bool showHint = true;
};

}  // namespace kaldren::model
