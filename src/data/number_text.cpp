#include "data/number_text.h"

#include <charconv>
#include <cstdint>
#include <locale>
#include <stdexcept>
#include <system_error>

#include "base/error.h"

namespace kaldren {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A decimal point or a decimal comma, whatever the locale, so that a file reads as the
// same table on every machine; the locale's own mark is taken too.
bool isMark(char c, char decSep) { return c == '.' || c == ',' || c == decSep; }

// Decimal exponent of the first significant digit of the mantissa [begin, end) plus
// the written exponent, saturated: only its sign matters, to tell an overflow from an
// underflow when from_chars reports either as out of range.
long magnitudeOf(std::string_view mantissa, char decSep, std::string_view exponent) {
  long intDigits = 0;
  long k = 0;  // index of the first non-zero digit among all digits
  long first = -1;
  bool afterSep = false;
  for (char c : mantissa) {
    if (isMark(c, decSep)) {
      afterSep = true;
      continue;
    }
    if (!afterSep) ++intDigits;
    if (first < 0 && c != '0') first = k;
    ++k;
  }
  if (first < 0) return -1;  // a zero mantissa is never out of range
  long magnitude = first < intDigits ? intDigits - first - 1 : -(first - intDigits + 1);
  long exp = 0;
  bool negExp = false;
  for (char c : exponent) {
    if (c == '-') negExp = true;
    if (isDigit(c) && exp < 100000000) exp = exp * 10 + (c - '0');
  }
  return magnitude + (negExp ? -exp : exp);
}

}  // namespace

std::optional<double> parseNumber(std::string_view s, char decSep) {
  size_t i = 0;
  size_t end = s.size();
  while (i < end && isBlank(s[i])) ++i;
  while (end > i && isBlank(s[end - 1])) --end;

  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const size_t mantStart = i;
  size_t digits = 0;
  bool sepSeen = false;
  size_t sepPos = 0;
  for (; i < end; ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      ++digits;
    } else if (isMark(c, decSep) && !sepSeen) {
      sepSeen = true;
      sepPos = i;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  const size_t mantEnd = i;
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t expDigits = i;
    while (i < end && isDigit(s[i])) ++i;
    if (i == expDigits) return std::nullopt;
  }
  if (i != end) return std::nullopt;

  // from_chars wants '.', so a text with another mark is converted from a copy.
  std::string_view number = s.substr(mantStart, end - mantStart);
  std::string copy;
  if (sepSeen && s[sepPos] != '.') {
    copy.assign(number);
    copy[sepPos - mantStart] = '.';
    number = copy;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view mantissa = s.substr(mantStart, mantEnd - mantStart);
    const std::string_view exponent = s.substr(mantEnd, end - mantEnd);
    if (magnitudeOf(mantissa, decSep, exponent) > 0) return std::nullopt;
    value = 0;
  } else if (ec != std::errc() || ptr != number.data() + number.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

bool isNumericLine(std::string_view text, char decSep) {
  return parseNumber(text, decSep).has_value();
}

double strToFloat(std::string_view text, char decSep) {
  if (const auto v = parseNumber(text, decSep)) return *v;
  throw Error(notValidFloatMessage(messageQuote(text)));
}

int strToInt(std::string_view text) {
  size_t i = 0;
  size_t end = text.size();
  while (i < end && isBlank(text[i])) ++i;
  while (end > i && isBlank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  bool ok = i < end;
  for (; ok && i < end; ++i) {
    if (!isDigit(text[i])) {
      ok = false;
      break;
    }
    value = value * 10 + (text[i] - '0');
    if (value > limit) ok = false;
  }
  if (!ok) throw Error(notValidIntegerMessage(messageQuote(text)));
  return static_cast<int>(negative ? -value : value);
}

char systemDecimalSeparator() {
  try {
    const std::locale user("");
    const char c = std::use_facet<std::numpunct<char>>(user).decimal_point();
    // A separator that the grammar could mistake for part of a number is not usable.
    const bool usable =
        c > ' ' && c < 127 && !isDigit(c) && c != '+' && c != '-' && c != 'e' && c != 'E';
    return usable ? c : '.';
  } catch (const std::runtime_error&) {
    return '.';  // the environment names a locale this system does not have
  }
}

std::string messageQuote(std::string_view text) {
  constexpr size_t kMaxShown = 100;
  bool cut = false;
  if (text.size() > kMaxShown) {
    size_t n = kMaxShown;
    // Step back over UTF-8 continuation bytes so the cut never splits a character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text = text.substr(0, n);
    cut = true;
  }
  std::string out;
  out.reserve(text.size() + 8);
  // Control characters are shown as escapes: a tab or line end in a message would
  // look like blanks or break the line, a NUL would end the text.
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out += c;
      continue;
    }
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 0xF];
    }
  }
  if (cut) out += "...";
  return out;
}

}  // namespace kaldren
