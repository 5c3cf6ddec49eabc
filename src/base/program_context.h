#pragma once
// Values that hold for the whole run of the program, fixed at start: what the platform
// services (model::Services) do not carry because they are no service at all.
#include <string>
#include <vector>

namespace kaldren {

struct ProgramContext {
  // The user's decimal separator, from the locale.
  char decimalSeparator = '.';
  // The command-line parameters after the program name.
  std::vector<std::string> args;
  // The folder of the program's own file, ending in '/' (empty: the working folder).
  // The language files, the help pages and the companion programs lie there.
  std::string programDir;
};

}  // namespace kaldren
