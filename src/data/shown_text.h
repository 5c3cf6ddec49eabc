#pragma once
// What the window shows of one cell. The table keeps every cell whole, but a picker
// item, a grid cell, a label or a message can show no more than a screen holds, and
// copying a 200 MB title into nine pickers and their widgets runs out of memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace kaldren {

// Characters (code points) a shown cell keeps.
inline constexpr size_t kMaxShownChars = 1000;

// `cell` unchanged when it has at most kMaxShownChars characters; otherwise its first
// kMaxShownChars characters followed by an ellipsis ("…"). The cut never splits a
// UTF-8 sequence.
std::string shownCell(std::string_view cell);

}  // namespace kaldren
