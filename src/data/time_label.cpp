// An axis label of a time: seconds, minutes and seconds, or the clock time of a date.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "data/time_base.h"
#include "data/time_text.h"
#include "data/time_zone.h"

namespace kaldren {

namespace {

// The decimals that tell the labels of a span apart (its ticks lie a tenth to a fifth of
// it apart), at most `most`.
int decimalsFor(double span, int most) {
  span = std::fabs(span);
  if (!(span > 0) || !std::isfinite(span)) return most;
  return std::clamp(static_cast<int>(std::ceil(1 - std::log10(span))), 0, most);
}

std::string fixed(double v, int decimals, char decSep) {
  char buf[400];  // the largest double written out whole, and its decimals
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string text(buf, r.ptr);
  if (const size_t point = text.find('.'); point != std::string::npos) text[point] = decSep;
  if (text.find_first_not_of("-0.,") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

// At least two digits.
void padded(std::string& out, int64_t v) {
  if (v < 10) out += '0';
  out += std::to_string(v);
}

// Whole units of 10^-decimals of `v`, rounded.
int64_t scaled(double v, int decimals) { return std::llround(v * std::pow(10.0, decimals)); }

// "hh:mm:ss" of `whole` seconds of a day (or more), and the fraction's digits.
void clockText(std::string& out, int64_t whole, int64_t fraction, int decimals, char decSep,
               bool hours) {
  if (hours) {
    padded(out, whole / 3600);
    out += ':';
    padded(out, whole / 60 % 60);
  } else {
    padded(out, whole / 60);
  }
  out += ':';
  padded(out, whole % 60);
  if (decimals > 0) {
    std::string digits = std::to_string(fraction);
    out += decSep;
    out.append(static_cast<size_t>(decimals) - digits.size(), '0');
    out += digits;
  }
}

}  // namespace

std::string timeLabel(double seconds, double span, const ClockTime& clock, char decSep) {
  if (!std::isfinite(seconds)) return {};
  span = std::fabs(span);
  // Beyond some thousand years no clock is read: the number of seconds is shown.
  constexpr double kClockReach = 1e11;
  if (std::fabs(seconds) > kClockReach ||
      (clock.dates && std::fabs(clock.epoch + seconds) > kClockReach))
    return fixed(seconds, 0, decSep);
  if (clock.dates) {
    const int decimals = span < 10 ? decimalsFor(span, 3) : 0;
    const int64_t unit = static_cast<int64_t>(std::llround(std::pow(10.0, decimals)));
    const int64_t units = scaled(clock.epoch + seconds, decimals);
    const int64_t whole = units >= 0 ? units / unit : -((-units + unit - 1) / unit);
    const int64_t fraction = units - whole * unit;
    int offset = 0;
    try {
      offset = TimeZone::named(clock.zone)->offsetAt(whole);
    } catch (...) {
      // A label is never the place of an error: the zone was read when the times were.
    }
    const int64_t wall = whole + offset;
    const int64_t day = wall >= 0 ? wall / 86400 : -((-wall + 86399) / 86400);
    std::string out;
    if (span >= 2 * 86400) {
      int64_t y = 0;
      unsigned m = 0, d = 0;
      civilFromDays(day, y, m, d);
      out = std::to_string(y) + "-";
      padded(out, m);
      out += '-';
      padded(out, d);
      out += ' ';
    }
    clockText(out, wall - day * 86400, fraction, decimals, decSep, true);
    return out;
  }
  if (span < 120) return fixed(seconds, decimalsFor(span, 6), decSep);
  const int64_t whole = std::llround(std::fabs(seconds));
  std::string out = seconds < 0 && whole != 0 ? "-" : "";
  clockText(out, whole, 0, 0, decSep, span >= 7200);
  return out;
}

}  // namespace kaldren
