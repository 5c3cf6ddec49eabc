#pragma once
// The two clean-ups a cell's text goes through before it is converted to a number.
#include <string>
#include <string_view>

namespace kaldren {

// `text` with every space and tab removed, wherever they stand; an empty result means
// the cell holds no value.
std::string ProbelDel(std::string_view text);

// `text` with each '.' and ',' rewritten into `decSep`, so a value reads the same
// whichever mark the file was written with.
std::string TchkVZpt(std::string_view text, char decSep);

// The same in place, for a caller that cleans a whole column through one buffer.
void ProbelDel(std::string_view text, std::string& out);
void TchkVZpt(std::string& text, char decSep);

}  // namespace kaldren
