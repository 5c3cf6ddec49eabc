#pragma once
// The filling of a file command's text: its "%1" and "%2".
#include <cstddef>
#include <string>

namespace kaldren::file_texts {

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
