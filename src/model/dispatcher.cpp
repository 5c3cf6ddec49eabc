#include "model/dispatcher.h"

#include <exception>
#include <new>

namespace kaldren::model {

bool Dispatcher::run(const std::function<void()>& fn) noexcept {
  const char* text = nullptr;
  std::string message;
  try {
    fn();
    return true;
  } catch (const std::bad_alloc&) {
    text = "Out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    text = "Unknown error";
  }
  if (text) message = text;
  try {
    messages_.showError(message);
  } catch (...) {
    // Nothing sensible is left to do if even the message box fails.
  }
  return false;
}

}  // namespace kaldren::model
