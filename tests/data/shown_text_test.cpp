/*
 * Checks that shownCell cuts a long cell by characters, not bytes: 1000 two-byte letters pass
 * whole, though they take 2000 bytes.
 */
#include "data/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kaldren {
namespace {

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t k = 0; k < n; ++k) out += s;
  return out;
}

TEST(ShownCell, CutsToAThousandCharactersWithAnEllipsis) {
  // One character of three bytes, added on top of the thousand, so a cut cell shows 1001
  // characters.
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string zhe = "\xD0\x96";  // two bytes, one character
  // In the last two cases 999 letters and one wider character fill the thousand. That character
  // must stay whole, and what follows it gives way to the ellipsis.
  const struct {
    const char* what;
    std::string cell, shown;
  } cases[] = {
      {"empty", "", ""},
      {"short", "Time", "Time"},
      {"a thousand", std::string(1000, 'a'), std::string(1000, 'a')},
      {"one more", std::string(1001, 'a'), std::string(1000, 'a') + ellipsis},
      {"200 KB", std::string(200000, 'b'), std::string(1000, 'b') + ellipsis},
      {"a thousand Cyrillic letters", repeat(zhe, 1000), repeat(zhe, 1000)},
      {"more Cyrillic letters", repeat(zhe, 1500), repeat(zhe, 1000) + ellipsis},
      {"mixed at the cut", std::string(999, 'a') + zhe + "tail",
       std::string(999, 'a') + zhe + ellipsis},
      {"a four-byte character at the cut", std::string(999, 'a') + "\xF0\x9F\x98\x80" + "x",
       std::string(999, 'a') + "\xF0\x9F\x98\x80" + ellipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(shownCell(c.cell), c.shown) << c.what;
}

}  // namespace
}  // namespace kaldren
