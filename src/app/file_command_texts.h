#pragma once
// The file commands' own texts: their lines in the language files and the filling of a
// line's "%1" and "%2".
#include <cstddef>
#include <string>

namespace kaldren::file_texts {

// Lines of these texts in the language files (from 0).
constexpr size_t kReloadLine = 95;
constexpr size_t kReloadFailedLine = 96;
constexpr size_t kRebuildFailedLine = 97;
constexpr size_t kProjectWithoutTableLine = 98;
constexpr size_t kDataForProjectLine = 99;
constexpr size_t kRecentGoneLine = 100;
constexpr size_t kNotOpenableLine = 101;
constexpr size_t kOneAtATimeLine = 102;

// `text` with "%1" and "%2" replaced, in one pass (a file name may hold "%2"); a
// translation may place them anywhere.
inline std::string filled(const std::string& text, const std::string& first,
                          const std::string& second = {}) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kaldren::file_texts
