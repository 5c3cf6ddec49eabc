#pragma once
// Every user event, tick and start-up step enters the logic here. An exception thrown
// by the handler ends the command at that point and its message is shown in an error
// box: the program's default error handling. Running out of memory is one such end of a
// command ("Out of memory: the command was stopped."), never an abort.
#include <functional>

#include "model/services.h"

namespace kaldren::model {

class Dispatcher {
 public:
  explicit Dispatcher(MessageService& messages) : messages_(messages) {}
  // Runs fn; returns false when it threw (the message has been shown).
  bool run(const std::function<void()>& fn) noexcept;

 private:
  MessageService& messages_;
};

}  // namespace kaldren::model
