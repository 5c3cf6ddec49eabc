#include "data/excel_cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numeric/number_format.h"

namespace kaldren {

namespace {

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian calendar).
void civilFromDays(long long z, int& y, int& m, int& d) {
  // Counts from 0000-03-01 instead, so a leap day is the last day of its year and month lengths
  // follow one formula. Day 0 becomes 719468: era 4, year 369 of it, day 306, which comes out as
  // 1970-01-01.
  z += 719468;
  // Division truncates toward zero, so a negative z is lowered first to land in the era below.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close a year begun in March, so they belong to the next civil year.
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Day 1 of each system, counted from 1970-01-01. The 1900 system's day 1 is
// 1900-01-01, but from day 61 on the count includes the 29th of February 1900 Excel
// believes in, so from there day n is 1899-12-30 + n.
constexpr long long k1900Day0 = -25568;           // 1899-12-31
constexpr long long k1900AfterLeapDay0 = -25569;  // 1899-12-30
constexpr long long k1904Day0 = -24107;           // 1904-01-01
// 9999-12-31 in each system, the last day Excel shows.
constexpr double kLast1900Serial = 2958465;
constexpr double kLast1904Serial = 2957003;

void appendDate(std::string& out, int y, int m, int d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  out += buf;
}

// Hours have no upper limit here: an elapsed time may run far past 24, and the width of 2 is only
// a minimum.
void appendClock(std::string& out, long long hours, int minutes, int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", hours, minutes, seconds);
  out += buf;
}

// True when `text` begins with `lowerPrefix`, ignoring ASCII case.
bool startsLower(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t k = 0; k < lowerPrefix.size(); ++k) {
    char c = text[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[k]) return false;
  }
  return true;
}

}  // namespace

ExcelNumberKind builtinNumberKind(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
    return ExcelNumberKind::Date;
  if ((id >= 18 && id <= 21) || id == 45 || id == 47 || (id >= 32 && id <= 35))
    return ExcelNumberKind::Time;
  if (id == 22) return ExcelNumberKind::DateTime;
  if (id == 46) return ExcelNumberKind::Duration;
  return ExcelNumberKind::Number;
}

// Only letters outside quotes, escapes and brackets count as codes. An unclosed quote or bracket
// ends the scan, and the kind follows from what was seen before it.
ExcelNumberKind formatCodeKind(std::string_view code) {
  bool year = false, day = false, month = false, hour = false, second = false, elapsed = false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = lower(code[i]);
    // The first section alone decides the kind.
    if (c == ';') break;
    if (c == '"') {
      const size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown or padded, not a code
    } else if (c == '[') {
      const size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      // A colour such as [Red] must be skipped whole, or its d would count as a day.
      const std::string_view inner = code.substr(i + 1, close - i - 1);
      // [h], [mm], [ss]: elapsed time; anything else is a colour, locale or condition.
      if (!inner.empty() && inner.find_first_not_of(inner[0]) == std::string_view::npos) {
        const char e = lower(inner[0]);
        if (e == 'h' || e == 'm' || e == 's') {
          elapsed = true;
          hour = hour || e == 'h';
          second = second || e == 's';
        }
      }
      i = close;
    } else if (c == 'a' &&
               (startsLower(code.substr(i), "am/pm") || startsLower(code.substr(i), "a/p"))) {
      // AM/PM or A/P: a clock marker whose letters are no codes.
      i += startsLower(code.substr(i), "am/pm") ? 4 : 2;
      hour = true;
    } else if (c == 'y') {
      year = true;
    } else if (c == 'd') {
      day = true;
    } else if (c == 'm') {
      month = true;
    } else if (c == 'h') {
      hour = true;
    } else if (c == 's') {
      second = true;
    }
  }
  const bool time = hour || second;
  // An m is ambiguous: beside hours or seconds it means minutes, so "h:mm" is a time while "mmm"
  // alone is a date.
  const bool date = year || day || (month && !time);
  if (elapsed && !date) return ExcelNumberKind::Duration;
  if (date && time) return ExcelNumberKind::DateTime;
  if (date) return ExcelNumberKind::Date;
  if (time) return ExcelNumberKind::Time;
  return ExcelNumberKind::Number;
}

std::string excelNumberText(double value, char decSep) { return formatNumber(value, decSep); }

bool excelDecimalText(std::string_view t, char decSep, std::string& out) {
  // The general format's digits and the range in which it writes a number unscaled.
  constexpr int kDigits = 15, kFixedMax = 15, kFixedMin = -5;
  if (t.empty() || t.size() > 40) return false;
  const char* p = t.data();
  const char* const end = p + t.size();
  const bool negative = *p == '-';
  if (negative) ++p;
  // The whole part, then the fraction after the point: no point first or last.
  const auto* point = static_cast<const char*>(std::memchr(p, '.', static_cast<size_t>(end - p)));
  const char* const wholeEnd = point ? point : end;
  if (p == wholeEnd || (point && point + 1 == end)) return false;
  char digits[48];
  int n = 0, leadingZeros = 0;  // zeros after the point, before a digit
  auto take = [&digits, &n](const char* from, const char* to) {
    for (; from != to; ++from) {
      if (static_cast<unsigned>(*from - '0') > 9) return false;
      digits[n++] = *from;
    }
    return true;
  };
  while (p != wholeEnd && *p == '0') ++p;
  if (!take(p, wholeEnd)) return false;
  const int intDigits = n;
  if (point) {
    const char* f = point + 1;
    if (n == 0) {
      while (f != end && *f == '0') ++f;
      leadingZeros = static_cast<int>(f - point - 1);
    }
    if (!take(f, end)) return false;
  }
  if (n == 0) {
    out.assign(1, '0');
    return true;
  }
  int exponent = intDigits > 0 ? intDigits - 1 : -(leadingZeros + 1);
  if (n > kDigits) {
    // The decimal lies within half a step of its double, and a double's step is at most
    // 2^-52 of it: counted in units of the fifteenth digit, at most the first fifteen
    // digits times 2^-53. Farther than that from a half, both round the same way.
    uint64_t lead = 0;
    for (int k = 0; k < kDigits; ++k) lead = lead * 10 + static_cast<uint64_t>(digits[k] - '0');
    // The digits past the fifteenth, in billionths of its unit; what the digits past
    // the ninth of these could add is less than one.
    constexpr uint64_t kHalf = 500000000;
    uint64_t past = 0;
    for (int k = kDigits; k < kDigits + 9; ++k)
      past = past * 10 + static_cast<uint64_t>(k < n ? digits[k] - '0' : 0);
    // Half a step, in the same billionths, rounded up and with a margin.
    const auto halfStep =
        static_cast<uint64_t>((static_cast<unsigned __int128>(lead + 1) * 1000000000) >> 53) + 1;
    const uint64_t distance = past > kHalf ? past - kHalf : kHalf - past;
    if (distance <= halfStep + (halfStep >> 12) + 100) return false;
    n = kDigits;
    if (past > kHalf) {
      int k = n - 1;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) {
        ++digits[k];
      } else {
        digits[0] = '1';
        n = 1;
        ++exponent;
      }
    }
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  // At most a sign, 15 digits, 5 zeros after the point or 3 for an exponent, the point
  // and the 'E' with its sign.
  char text[32];
  char* o = text;
  if (negative) *o++ = '-';
  auto put = [&o](const char* from, int count) {
    std::memcpy(o, from, static_cast<size_t>(count));
    o += count;
  };
  if (exponent >= kFixedMax || exponent < kFixedMin) {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = decSep;
      put(digits + 1, n - 1);
    }
    *o++ = 'E';
    o = std::to_chars(o, text + sizeof text, exponent).ptr;
  } else if (exponent < 0) {
    *o++ = '0';
    *o++ = decSep;
    for (int k = -exponent - 1; k > 0; --k) *o++ = '0';
    put(digits, n);
  } else {
    const int whole = exponent + 1;
    if (n <= whole) {
      put(digits, n);
      for (int k = whole - n; k > 0; --k) *o++ = '0';
    } else {
      put(digits, whole);
      *o++ = decSep;
      put(digits + whole, n - whole);
    }
  }
  out.assign(text, static_cast<size_t>(o - text));
  return true;
}

const char* excelErrorText(uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    case 0x2B:
      return "#GETTING_DATA";
    default:
      return "#N/A";
  }
}

std::string excelDateText(double serial, ExcelNumberKind kind, bool date1904, char decSep) {
  const double last = date1904 ? kLast1904Serial : kLast1900Serial;
  if (!std::isfinite(serial) || serial < 0 || serial >= last + 1)
    return excelNumberText(serial, decSep);
  // Rounding the whole serial to seconds before splitting it lets a carry reach the day: 1.999999
  // gives 172800 seconds, so day 2 at 00:00:00 and never a clock of 24:00:00.
  const long long total = std::llround(serial * 86400.0);
  long long days = total / 86400;
  const long long secs = total % 86400;
  const int hh = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60),
            ss = static_cast<int>(secs % 60);
  std::string out;
  if (kind == ExcelNumberKind::Time) {
    appendClock(out, hh, mi, ss);
    return out;
  }
  if (kind == ExcelNumberKind::Duration) {
    // Whole days stay in the hours: 1.5 reads 36:00:00, where the Time kind gives 12:00:00.
    appendClock(out, total / 3600, mi, ss);
    return out;
  }
  // Rounding can carry a serial in the last half second past the final day, which the check above
  // let through.
  if (days > static_cast<long long>(last)) return excelNumberText(serial, decSep);
  if (date1904) {
    int y, m, d;
    civilFromDays(k1904Day0 + days, y, m, d);
    appendDate(out, y, m, d);
  } else if (days == 0) {
    out += "1900-01-00";
  } else if (days == 60) {
    out += "1900-02-29";
  } else {
    int y, m, d;
    // Day 59 gives 1900-02-28 and day 61 gives 1900-03-01; the later base makes up for the extra
    // day 60.
    civilFromDays((days < 60 ? k1900Day0 : k1900AfterLeapDay0) + days, y, m, d);
    appendDate(out, y, m, d);
  }
  // A clock part is shown even under a pure date format, so 1.5 reads "1900-01-01 12:00:00" and no
  // time is lost.
  if (kind == ExcelNumberKind::DateTime || secs != 0) {
    out += ' ';
    appendClock(out, hh, mi, ss);
  }
  return out;
}

}  // namespace kaldren
