#pragma once
// A window timer: state plus a handler. Tests call fire() step by step; the binding
// drives it from a real clock.
#include <functional>
#include <string>

#include "model/signal.h"

namespace kaldren::model {

class Form;

class Timer {
 public:
  Timer(Form* owner, std::string name);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  int interval() const { return interval_; }
  void setInterval(int ms);

  std::function<void()> onTimer;
  // One tick, through the dispatcher. A tick that fails stops the timer before its
  // message is shown, so the error is reported once; a tick that arrives while the
  // previous one is still running (a message box inside it) is dropped.
  void fire();

  Signal<> changed;

 private:
  Form* owner_;
  std::string name_;
  bool enabled_ = false;
  int interval_ = 0;
  bool firing_ = false;
};

}  // namespace kaldren::model
