// A label's text cut to its width: a number keeps its exponent and its integer digits
// and loses decimals, a title ends in "…".
#include "model/fitted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kaldren::model {
namespace {

// One pixel per character (a UTF-8 sequence is one character).
int characters(std::string_view s) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted: "°C" is three bytes
  // but two characters, and "…" is three bytes but one.
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// One row of the table below. The last two fields have defaults, so a row names them only when it
// needs another separator or more than one line.
struct FitCase {
  const char* name;
  const char* text;
  TextFit fit;
  // In pixels, which characters() makes equal to characters; sign, separator, exponent and "…" all
  // take room.
  int room;
  const char* shown;
  // For a number that has no separator of its own: 123456789012345 with ',' becomes 1,235E14,
  // while -1234,5678 keeps its comma under the default '.'.
  char decSep = '.';
  int lines = 1;
};

class FittedText : public ::testing::TestWithParam<FitCase> {};

// Checks the exact text first, then measures it line by line, so a wrong expectation in the table
// that is too wide fails as well.
TEST_P(FittedText, ShowsTheLongestFormThatFits) {
  const FitCase& c = GetParam();
  const std::string shown = c.lines == 1
                                ? fittedText(c.text, c.fit, c.room, characters, c.decSep)
                                : fittedLines(c.text, c.fit, c.room, c.lines, characters, c.decSep);
  EXPECT_EQ(shown, c.shown);
  // Grow may be wider than the room, so the width check does not apply to it.
  if (c.fit == TextFit::Grow) return;
  std::string_view rest = shown;
  int lines = 0;
  // Starting end at 0 lets the first pass run, and the count goes up after the last line too:
  // "Abgast\nemper…" gives 2, a text without a break gives 1.
  for (size_t end = 0; end != std::string_view::npos; ++lines) {
    end = rest.find('\n');
    // On the last line end is npos and substr takes all that is left. The lower bound of 1 leaves
    // space for a lone "…".
    EXPECT_LE(characters(rest.substr(0, end)), std::max(c.room, 1)) << shown;
    if (end != std::string_view::npos) rest.remove_prefix(end + 1);
  }
  EXPECT_LE(lines, c.lines) << shown;
}

// The rows fix which form wins. In 8 characters -9.9996E20 has space for two decimals, rounds to
// -10.00E20 and so becomes -1E21. 0.0000123456 would show two digits as 0.000012 but four as
// 1.235E-5, so the exponent wins; 0.0123456 in 6 stays fixed, with three digits against the two of
// 1.2E-2. A title gives way before its number: at 30 the number is whole beside "Oil…", at 15 only
// "…" is left of the title and the number is rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedText,
    ::testing::Values(
        FitCase{"FitsUnchanged", "1.23404147413005E-7", TextFit::Number, 19, "1.23404147413005E-7"},
        FitCase{"GrowNeverCuts", "1.23404147413005E-7", TextFit::Grow, 5, "1.23404147413005E-7"},
        FitCase{"ExponentStays", "1.23404147413005E-7", TextFit::Number, 8, "1.234E-7"},
        FitCase{"MantissaRounded", "1.23456789E-7", TextFit::Number, 8, "1.235E-7"},
        FitCase{"CarryRaisesExponent", "-9.9996E20", TextFit::Number, 8, "-1E21"},
        FitCase{"OneDigitLeft", "1.23404147413005E-7", TextFit::Number, 4, "1E-7"},
        FitCase{"NothingFits", "1.23404147413005E-7", TextFit::Number, 3, "…"},
        FitCase{"DecimalsRounded", "12345.678", TextFit::Number, 7, "12345.7"},
        FitCase{"DecimalsRoundedAway", "12345.678", TextFit::Number, 5, "12346"},
        FitCase{"CarryIntoIntegerDigits", "99.996", TextFit::Number, 5, "100"},
        FitCase{"IntegerDigitsNeverDropped", "123456789012345", TextFit::Number, 8, "1.235E14"},
        FitCase{"ExponentWithTheSeparatorGiven", "123456789012345", TextFit::Number, 8, "1,235E14",
                ','},
        FitCase{"OwnSeparatorKept", "-1234,5678", TextFit::Number, 7, "-1234,6"},
        FitCase{"SmallFractionKeepsItsDigits", "0.0000123456", TextFit::Number, 8, "1.235E-5"},
        FitCase{"SmallFractionFixedWhileItHoldsAsMany", "0.0123456", TextFit::Number, 6, "0.0123"},
        FitCase{"NotANumberIsATitle", "INF-ish", TextFit::Number, 4, "INF…"},
        FitCase{"TitleCut", "Abgastemp. T3 [°C]", TextFit::Title, 8, "Abgaste…"},
        FitCase{"TitleCutAfterAWideCharacter", "T°C dew point", TextFit::Title, 4, "T°C…"},
        FitCase{"TitleCutBeforeTheNumber", "Oil temperature max= 1.23404147413005E-7",
                TextFit::TitledNumber, 30, "Oil… max= 1.23404147413005E-7"},
        FitCase{"ThenTheNumber", "Oil temperature max= 1.23404147413005E-7", TextFit::TitledNumber,
                15, "… max= 1.234E-7"},
        FitCase{"NoTitle", " max= 1.23404147413005E-7", TextFit::TitledNumber, 14,
                " max= 1.234E-7"},
        FitCase{"TitledTextWithoutANumber", "Oil temperature max=", TextFit::TitledNumber, 8,
                "Oil tem…"},
        FitCase{"LinesBrokenAtSpaces", "Oil max= 1.5", TextFit::TitledNumber, 8, "Oil max=\n1.5",
                '.', 2},
        FitCase{"NumberOnALineOfItsOwn", "Strain gauge bridge amplitude max= 1.23404147413005E-7",
                TextFit::TitledNumber, 20, "Strain gauge bridge…\nmax= 1.2340414741E-7", '.', 2},
        FitCase{"TitleOverTwoLines", "Exhaust gas temperature before turbine", TextFit::Title, 12,
                "Exhaust gas\ntemperature…", '.', 2},
        FitCase{"LongWordBrokenBetweenCharacters", "Abgastemperatur", TextFit::Title, 6,
                "Abgast\nemper…", '.', 2},
        FitCase{"NumberStaysOnOneLine", "1.23404147413005E-7", TextFit::Number, 8, "1.234E-7", '.',
                2}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kaldren::model

namespace kaldren::model {
namespace {

// Half a pixel a character a pixel of font height.
int halfHeight(int px, std::string_view s) { return characters(s) * px / 2; }

// halfHeight divides whole numbers, so widths round down: 15 characters take 142 at 19, 135 at 18
// and 127 at 17, which makes 17 the first size to fit in 133. At the least size of 8 they still
// take 60, more than a room of 20, and 8 is returned all the same.
TEST(FittedFontPixels, ShrinksTheFontUntilTheTextFits) {
  struct Case {
    const char* text;
    int px, room, least, shown;
  } cases[] = {
      {"T= 123 s.", 19, 133, 8, 19},        // fits as it is
      {"T= 19999999 s.", 19, 133, 8, 19},   // 14 characters: 133 at 19
      {"T= 199999999 s.", 19, 133, 8, 17},  // 15: 142 at 19, 127 at 17
      {"T= 199999999 s.", 19, 20, 8, 8},    // never below the least
      {"T= 1 s.", 6, 2, 8, 6},              // a font already below the least stays
  };
  for (const Case& c : cases)
    EXPECT_EQ(fittedFontPixels(c.text, c.px, c.room, halfHeight, c.least), c.shown) << c.text;
  // The text itself is never cut.
  EXPECT_EQ(fittedText("T= 199999999 s.", TextFit::Shrink, 20, characters), "T= 199999999 s.");
  // Three lines are allowed and the text is far wider than 5, yet Shrink neither breaks nor cuts
  // it; only the font size gives way.
  EXPECT_EQ(fittedLines("T= 199999999 s.", TextFit::Shrink, 5, 3, characters), "T= 199999999 s.");
}

}  // namespace
}  // namespace kaldren::model
