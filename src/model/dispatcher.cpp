#include "model/dispatcher.h"

#include <exception>
#include <new>

namespace kaldren::model {

namespace {

const char kOutOfMemory[] = "Out of memory: the command was stopped.";

}  // namespace

bool Dispatcher::run(const std::function<void()>& fn) noexcept {
  const char* text = nullptr;
  std::string message;
  try {
    fn();
    return true;
  } catch (const std::bad_alloc&) {
    text = kOutOfMemory;
  } catch (const std::exception& e) {
    try {
      message = e.what();
    } catch (const std::bad_alloc&) {
      text = kOutOfMemory;  // even the copy of the message did not fit
    }
  } catch (...) {
    text = "Unknown error";
  }
  try {
    if (text) message = text;
    messages_.showError(message);
  } catch (...) {
    // Nothing sensible is left to do if even the message box fails.
  }
  return false;
}

}  // namespace kaldren::model
