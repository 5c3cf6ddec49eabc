#include "data/cell_cleanup.h"

namespace kaldren {

void ProbelDel(std::string_view text, std::string& out) {
  // Every byte is written and the blanks are then written over: no branch per byte.
  out.resize(text.size());
  char* o = out.data();
  for (char c : text) {
    *o = c;
    o += c != ' ' && c != '\t';
  }
  out.resize(static_cast<size_t>(o - out.data()));
}

void TchkVZpt(std::string& text, char decSep) {
  for (char& c : text)
    if (c == '.' || c == ',') c = decSep;
}

std::string ProbelDel(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ProbelDel(text, out);
  return out;
}

std::string TchkVZpt(std::string_view text, char decSep) {
  std::string out(text);
  TchkVZpt(out, decSep);
  return out;
}

}  // namespace kaldren
