/*
 * Keeps a command's texts and state and runs its handler. Setters ignore an unchanged value, so
 * changed fires only on a real change. User invocations go through the owning form's dispatcher,
 * or run directly when there is no owner.
 */
#include "model/action.h"

#include "model/form.h"

namespace kaldren::model {

Action::Action(Form* owner, std::string name, std::string caption, std::string hint,
               std::string shortcut, bool enabled)
    : owner_(owner),
      name_(std::move(name)),
      caption_(std::move(caption)),
      hint_(std::move(hint)),
      shortcut_(std::move(shortcut)),
      enabled_(enabled) {}

void Action::setCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  changed.emit();
}

void Action::setHint(const std::string& text) {
  if (text == hint_) return;
  hint_ = text;
  changed.emit();
}

void Action::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  changed.emit();
}

void Action::setVisible(bool on) {
  if (on == visible_) return;
  visible_ = on;
  changed.emit();
}

bool Action::execute() {
  if (!enabled_ || !onExecute) return false;
  onExecute();
  return true;
}

void Action::userExecute() {
  if (!enabled_) return;
  // execute() tests enabled_ again when the dispatcher calls it, so an action disabled by then
  // does nothing.
  if (owner_)
    owner_->dispatch([this] { execute(); });
  else
    execute();
}

}  // namespace kaldren::model
