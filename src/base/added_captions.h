#pragma once
// Captions of what the program adds to the window beyond its first 54 language lines.
// They follow those lines in the language files, one block per feature; a file that
// lacks such a line, or leaves it empty, shows the English text given here, so a
// language file of 54 lines still works.
//
// Blocks (line indexes, counted from 0; the line between two blocks stays empty):
//   55 - 62   measuring cursors
//   64 - 71   stacked charts and pictures
//   73 - 76   portrait trail
//   78 - 93   delimited text import
//   95 - 106  reloading, recent files, dropped files
#include <string>
#include <string_view>
#include <vector>

namespace kaldren {

// The most lines a language file is read for.
inline constexpr size_t kLanguageFileLines = 110;

inline std::string addedCaption(const std::vector<std::string>& lines, size_t index,
                                std::string_view english) {
  if (index < lines.size() && !lines[index].empty()) return lines[index];
  return std::string(english);
}

}  // namespace kaldren
