/*
 * Stores the window's properties, notifying listeners as they are set, and runs user events
 * through the dispatcher when there is one.
 */
#include "model/form.h"

namespace kaldren::model {

Form::Form(std::string name, std::string caption, Dispatcher* dispatcher)
    : Control(Kind::Form, nullptr, std::move(name)), dispatcher_(dispatcher) {
  setCaption(caption);
}

bool Form::dispatch(const std::function<void()>& fn) {
  // With a dispatcher, a throwing fn comes back as false; without one, the exception reaches the
  // caller.
  if (dispatcher_) return dispatcher_->run(fn);
  fn();
  return true;
}

void Form::setClientSize(int w, int h) {
  // An unchanged size notifies nobody, unlike the setters below.
  if (w == clientWidth_ && h == clientHeight_) return;
  clientWidth_ = w;
  clientHeight_ = h;
  notify();
}

void Form::setMinSize(int w, int h) {
  minWidth_ = w;
  minHeight_ = h;
  notify();
}

void Form::setBackground(Color c) {
  background_ = c;
  notify();
}
void Form::setBorderless(bool on) {
  borderless_ = on;
  notify();
}
void Form::setFixedSize(bool on) {
  fixedSize_ = on;
  notify();
}
void Form::setMinimizeBox(bool on) {
  minimizeBox_ = on;
  notify();
}

}  // namespace kaldren::model
