/*
 * Converts dates to day counts and back with integer arithmetic, and reads written dates and clock
 * times into seconds of their own wall clock. A Cursor holds what is left of the text, and the
 * readers for date, clock time and offset consume it from the left in that order. A reader that
 * fails may already have consumed characters, so callers give up at the first failure. The parse
 * functions accept a text only when nothing is left over.
 */
#include "data/time_text.h"

namespace kaldren {

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Howard Hinnant's days_from_civil: eras of 400 years starting on March 1.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted first to get the floor: year -1
  // gives (-1 - 399) / 400 = -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Counting from March puts the leap day last, so one formula gives the month starts: March 1 is
  // day 0, January 1 is (153 * 10 + 2) / 5 = day 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365. The last term keeps the final day of an era in
  // year 399: (146096 - 100 + 4 - 1) / 365 is 399, and without the 1 it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

namespace {

// Reads the text left to right; every read either takes what it asks for or fails.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {
    while (!text_.empty() && isBlank(text_.front())) text_.remove_prefix(1);
    while (!text_.empty() && isBlank(text_.back())) text_.remove_suffix(1);
  }
  bool done() const { return text_.empty(); }
  char peek() const { return text_.empty() ? '\0' : text_.front(); }
  bool take(char c) {
    if (peek() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  // Between `least` and `most` decimal digits.
  bool digits(size_t least, size_t most, int64_t& value) {
    // On too few digits nothing is consumed; digits beyond `most` stay in the text for the next
    // read.
    size_t n = 0;
    value = 0;
    while (n < most && n < text_.size() && isDigit(text_[n]))
      value = value * 10 + (text_[n++] - '0');
    if (n < least) return false;
    text_.remove_prefix(n);
    return true;
  }
  // Digits after a decimal mark, as a fraction of one (digits past the 18th are dropped).
  bool fraction(double& value) {
    size_t n = 0;
    int64_t num = 0, den = 1;
    while (n < text_.size() && isDigit(text_[n])) {
      // Eighteen digits keep `num` and `den` within int64_t; later ones are still consumed, so
      // they do not count as leftover text.
      if (n < 18) {
        num = num * 10 + (text_[n] - '0');
        den *= 10;
      }
      ++n;
    }
    text_.remove_prefix(n);
    // One rounding: the exact ratio of two exact integers.
    value = static_cast<double>(num) / static_cast<double>(den);
    return n > 0;
  }

 private:
  static bool isBlank(char c) { return c == ' ' || c == '\t'; }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  std::string_view text_;
};

bool validDate(int64_t y, int64_t m, int64_t d) {
  if (m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::optional<int64_t> readDate(Cursor& c) {
  int64_t a = 0, y = 0;
  if (!c.digits(1, 4, a)) return std::nullopt;
  int64_t m = 0, d = 0;
  // The mark after the first number decides what that number was: 03.04.2024 is April 3,
  // 03/04/2024 is March 4.
  if (c.take('-')) {  // yyyy-mm-dd
    y = a;
    if (!c.digits(2, 2, m) || !c.take('-') || !c.digits(2, 2, d)) return std::nullopt;
  } else if (c.take('.')) {  // dd.mm.yyyy
    d = a;
    if (!c.digits(1, 2, m) || !c.take('.') || !c.digits(4, 4, y)) return std::nullopt;
  } else if (c.take('/')) {  // mm/dd/yyyy
    m = a;
    if (!c.digits(1, 2, d) || !c.take('/') || !c.digits(4, 4, y)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!validDate(y, m, d)) return std::nullopt;
  return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

// True with `offset` left empty means that none was written; false is kept for one that starts and
// is malformed. "+05:30" and "+0530" both give 19800.
bool readOffset(Cursor& c, std::optional<int>& offset) {
  if (c.take('Z')) {
    offset = 0;
    return true;
  }
  const char sign = c.peek();
  if (sign != '+' && sign != '-') return true;  // none written
  c.take(sign);
  int64_t h = 0, m = 0;
  if (!c.digits(2, 2, h)) return false;
  if (c.take(':')) {
    if (!c.digits(2, 2, m)) return false;
  } else {
    c.digits(0, 2, m);
  }
  if (h > 23 || m > 59) return false;
  offset = static_cast<int>((sign == '-' ? -1 : 1) * (h * 3600 + m * 60));
  return true;
}

bool readClock(Cursor& c, WrittenTime& t) {
  int64_t h = 0, m = 0, s = 0;
  if (!c.digits(1, 2, h) || !c.take(':') || !c.digits(2, 2, m)) return false;
  if (c.take(':')) {
    if (!c.digits(2, 2, s)) return false;
    if ((c.take('.') || c.take(',')) && !c.fraction(t.fraction)) return false;
  }
  // 24:00:00 closes a day in ISO 8601; a leap second is not kept apart.
  if (h > 24 || m > 59 || s > 59 || (h == 24 && (m || s || t.fraction > 0))) return false;
  // Adds to what the caller put there, the midnight of the date or 0; 24:00:00 adds 86400 and so
  // lands on the next midnight.
  t.seconds += h * 3600 + m * 60 + s;
  return readOffset(c, t.offset);
}

}  // namespace

std::optional<WrittenTime> parseDateTime(std::string_view text) {
  Cursor c(text);
  const std::optional<int64_t> days = readDate(c);
  if (!days || !(c.take('T') || c.take(' '))) return std::nullopt;
  while (c.take(' ')) {
  }
  WrittenTime t;
  t.seconds = *days * 86400;
  if (!readClock(c, t) || !c.done()) return std::nullopt;
  return t;
}

std::optional<int64_t> parseDate(std::string_view text) {
  Cursor c(text);
  const std::optional<int64_t> days = readDate(c);
  if (!days || !c.done()) return std::nullopt;
  return days;
}

std::optional<WrittenTime> parseClockTime(std::string_view text) {
  Cursor c(text);
  WrittenTime t;
  if (!readClock(c, t) || !c.done()) return std::nullopt;
  return t;
}

}  // namespace kaldren
