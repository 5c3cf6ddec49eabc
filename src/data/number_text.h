#pragma once
// Text-to-number conversions that never consult the C library's locale: the decimal
// separator is passed in, so a toolkit that sets the process locale cannot change
// how a file is read.
#include <optional>
#include <string>
#include <string_view>

namespace kaldren {

// The number grammar shared by the text database reader and column extraction:
// optional blanks (spaces, tabs), an optional sign + or -, digits with at most one
// decimal mark and at least one digit, an optional exponent (E or e, optional sign,
// digits), optional blanks, nothing else. The mark is a point or a comma whatever
// `decSep` says (a file reads the same on every machine), or `decSep` itself; a
// second mark makes the text no number, so there are no group separators ("1,000.5").
// No inf, nan or hexadecimal. A value beyond the double range is refused; one too
// small for it (1e-400) reads as zero, as IEEE rounding gives. `decSep` must not be a
// digit, a sign or E.
std::optional<double> parseNumber(std::string_view text, char decSep);

// True when `text` follows the grammar above; the value is not kept.
bool isNumericLine(std::string_view text, char decSep);

// The value of `text` by the grammar above; throws Error
// "'<text>' is not a valid floating point value".
double strToFloat(std::string_view text, char decSep);

// Optional blanks, an optional sign, decimal digits, optional blanks; within the
// 32-bit range. Throws Error "'<text>' is not a valid integer value".
int strToInt(std::string_view text);

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG); '.' when the
// locale is unset, unknown to the system, or uses a separator we cannot take.
char systemDecimalSeparator();

// `text` as it may stand in a message: a very long text is cut (at a character
// boundary) and control characters are shown visibly: \0, \t, \n, \r, others as \xHH
// (a message is a C string in the end, and one line).
std::string messageQuote(std::string_view text);

}  // namespace kaldren
