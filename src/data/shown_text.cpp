#include "data/shown_text.h"

namespace kaldren {

std::string shownCell(std::string_view cell) {
  // At most one character per byte: a short cell needs no counting.
  if (cell.size() <= kMaxShownChars) return std::string(cell);
  size_t chars = 0;
  for (size_t i = 0; i < cell.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(cell[i]) & 0xC0) == 0x80) continue;
    if (chars == kMaxShownChars) return std::string(cell.substr(0, i)) + "\xE2\x80\xA6";
    ++chars;
  }
  return std::string(cell);
}

}  // namespace kaldren
