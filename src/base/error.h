#pragma once
// The one exception type of the program. Whatever fails (a conversion, a file, a
// computation) throws it with the message the user is to read; the dispatcher that
// runs every user event, tick and start-up step catches it and shows the message in
// an error box, and the command ends there.
#include <stdexcept>
#include <string>

namespace kaldren {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Messages shared by several subsystems.
inline std::string notValidIntegerMessage(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}
inline std::string notValidFloatMessage(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

}  // namespace kaldren
