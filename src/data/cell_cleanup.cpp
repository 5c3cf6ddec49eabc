#include "data/cell_cleanup.h"

namespace kaldren {

std::string ProbelDel(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

std::string TchkVZpt(std::string_view text, char decSep) {
  std::string out(text);
  for (char& c : out) {
    if (c == '.' || c == ',') c = decSep;
  }
  return out;
}

}  // namespace kaldren
