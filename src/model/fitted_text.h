#pragma once
// A label's text cut to the width it is shown in. A number that loses its end is read
// as another number (1.23404147413005E-7 shown as "1.23404147" is ten million times too
// large), so a number gives up digits of its mantissa, never its exponent or its
// integer digits, and a title is cut with "…". The whole text stays the label's caption.
#include <functional>
#include <string>
#include <string_view>

namespace kaldren::model {

// What a label's text is, for cutting it.
enum class TextFit {
  Grow,          // nothing is cut: the label grows to its text
  Title,         // cut at the end, with "…"
  Number,        // a number as the program writes it ("-1,5", "1.234E-7", "12345.678")
  TitledNumber,  // "<title> <word> <number>" ("Oil temp max= 1.5"): the title is cut
                 // first, then the number's digits; the word between stays
  Shrink,        // nothing is cut: the font gets smaller until the text fits
};

// The width of a text (UTF-8) as the screen shows it, in pixels.
using TextWidth = std::function<int(std::string_view)>;

// `text` as shown within `room` pixels: unchanged when it fits; otherwise the longest
// form of the rule of `fit` that fits. A number is rounded to fewer digits after its
// decimal separator; one that fits no other way is written with an exponent
// ("1.2E14" for 123456789012345, "1.2E-5" for 0.0000123456), whose decimal separator is
// `decSep` when the text has none of its own. A text that is not a number is cut as a
// title. When not even the shortest form fits, "…" alone.
std::string fittedText(std::string_view text, TextFit fit, int room, const TextWidth& width,
                       char decSep = '.');

// The same over `lines` lines of `room` pixels, joined by '\n': the text broken at
// spaces when it fits so; otherwise a title runs over the lines and its last is cut with
// "…", and a titled number keeps the last line for its word and number. A number stays
// on one line.
std::string fittedLines(std::string_view text, TextFit fit, int room, int lines,
                        const TextWidth& width, char decSep = '.');

// The font height, in pixels, at which `text` fits within `room` pixels: `px` when it
// fits so, else the largest smaller height that fits, never below `least`.
// `widthAt(p, text)` is the text's width at font height p.
int fittedFontPixels(std::string_view text, int px, int room,
                     const std::function<int(int, std::string_view)>& widthAt, int least = 8);

}  // namespace kaldren::model
