#include "model/fitted_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kaldren::model {

namespace {

constexpr std::string_view kEllipsis = "…";

// A number as text: its sign, its digits with the decimal point after `point` of them,
// its separator and its exponent.
struct NumberText {
  bool negative = false;
  std::string digits;
  size_t point = 0;
  char sep = 0;  // 0: none written
  bool scientific = false;
  int exponent = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<NumberText> parseNumber(std::string_view s) {
  NumberText n;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) n.negative = s[i++] == '-';
  while (i < s.size() && isDigit(s[i])) n.digits += s[i++];
  n.point = n.digits.size();
  if (n.point == 0) return std::nullopt;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    n.sep = s[i++];
    while (i < s.size() && isDigit(s[i])) n.digits += s[i++];
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) minus = s[i++] == '-';
    const size_t from = i;
    long e = 0;
    while (i < s.size() && isDigit(s[i]) && e < 100000) e = e * 10 + (s[i++] - '0');
    if (i == from) return std::nullopt;
    n.scientific = true;
    n.exponent = static_cast<int>(minus ? -e : e);
  }
  if (i != s.size()) return std::nullopt;
  return n;
}

// Keeps the first `m` digits of `d`, rounded half up. True when the carry ran past the
// first digit: `d` then starts with a new '1' and has m + 1 digits.
bool roundDigits(std::string& d, size_t m) {
  if (d.size() <= m) return false;
  const bool up = d[m] >= '5';
  d.resize(m);
  if (!up) return false;
  for (size_t i = m; i > 0; --i) {
    if (d[i - 1] != '9') {
      ++d[i - 1];
      return false;
    }
    d[i - 1] = '0';
  }
  d.insert(d.begin(), '1');
  return true;
}

void dropTrailingZeros(std::string& d) {
  while (!d.empty() && d.back() == '0') d.pop_back();
}

size_t significantDigits(const std::string& d) {
  const size_t first = d.find_first_not_of('0');
  return first == std::string::npos ? 0 : d.size() - first;
}

struct Form {
  std::string text;
  size_t significant;
};

// The shorter forms of `n`, the most digits first: fewer decimals in its own notation,
// then (for a fixed one) with an exponent, down to one digit.
std::vector<Form> shorterForms(const NumberText& n, char decSep) {
  const char sep = n.sep ? n.sep : decSep;
  const std::string sign = n.negative ? "-" : "";
  std::vector<Form> forms;
  const size_t first = n.digits.find_first_not_of('0');
  if (first == std::string::npos) return forms;  // zero: nothing shorter to say
  if (!n.scientific) {
    for (size_t k = n.digits.size() - n.point; k-- > 0;) {
      std::string d = n.digits;
      const bool carried = roundDigits(d, n.point + k);
      const size_t point = n.point + (carried ? 1 : 0);
      // A carry adds a digit but no precision: 99.996 to two decimals is 100.00.
      const size_t kept = significantDigits(d) - (carried ? 1 : 0);
      if (kept == 0) break;  // rounded away to zero
      std::string fraction = d.substr(point);
      dropTrailingZeros(fraction);
      std::string whole = d.substr(0, point);
      whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
      forms.push_back({sign + whole + (fraction.empty() ? "" : sep + fraction), kept});
    }
  }
  std::string sig = n.digits.substr(first);
  dropTrailingZeros(sig);
  const long exponent = static_cast<long>(n.point) - static_cast<long>(first) - 1 + n.exponent;
  for (size_t m = sig.size(); m >= 1; --m) {
    std::string d = sig;
    const long e = exponent + (roundDigits(d, m) ? 1 : 0);
    dropTrailingZeros(d);
    std::string text = sign + d.substr(0, 1);
    if (d.size() > 1) text += sep + d.substr(1);
    forms.push_back({text + "E" + std::to_string(e), m});
  }
  // Most digits first; of as many, the program's own notation first.
  std::stable_sort(forms.begin(), forms.end(),
                   [](const Form& a, const Form& b) { return a.significant > b.significant; });
  return forms;
}

// Where each character of `s` starts (never inside a UTF-8 sequence), and its end.
std::vector<size_t> characterStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}

// The longest start of `title` that fits before "…" and `after`; empty when none does.
std::optional<std::string> cutTitle(std::string_view title, std::string_view after, int room,
                                    const TextWidth& width) {
  const std::vector<size_t> starts = characterStarts(title);
  auto shown = [&](size_t i) {
    // "Oil…", not "Oil …": the cut never ends in a space.
    std::string_view kept = title.substr(0, starts[i]);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + std::string(kEllipsis) + std::string(after);
  };
  if (width(shown(0)) > room) return std::nullopt;
  // Widths grow with the characters kept: the last count that fits, by halving.
  size_t lo = 0, hi = starts.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (width(shown(mid)) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return shown(lo);
}

std::optional<std::string> fittedNumber(std::string_view before, const NumberText& n, int room,
                                        const TextWidth& width, char decSep) {
  for (const Form& f : shorterForms(n, decSep)) {
    std::string shown = std::string(before) + f.text;
    if (width(shown) <= room) return shown;
  }
  return std::nullopt;
}

// Lines of `text` broken at spaces, each within `room` (a word wider than the room is
// broken between characters), at most `most` of them. What did not fit is left in
// `rest`.
std::vector<std::string> wrapped(std::string_view text, int room, size_t most,
                                 const TextWidth& width, std::string_view& rest) {
  std::vector<std::string> lines;
  size_t pos = 0;
  auto skipSpaces = [&] {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  };
  skipSpaces();
  while (lines.size() < most && pos < text.size()) {
    size_t end = 0;  // text[pos] is no space, so a found end lies past pos
    if (width(text.substr(pos)) <= room) {
      end = text.size();
    } else {
      for (size_t e = text.find(' ', pos); e != std::string_view::npos; e = text.find(' ', e + 1)) {
        if (width(text.substr(pos, e - pos)) > room) break;
        end = e;
      }
    }
    if (end == 0) {
      // One word wider than the room: as many of its characters as fit, at least one.
      const size_t wordEnd = std::min(text.find(' ', pos), text.size());
      const std::vector<size_t> starts = characterStarts(text.substr(pos, wordEnd - pos));
      end = pos + starts[1];
      for (size_t i = 2; i < starts.size() && width(text.substr(pos, starts[i])) <= room; ++i)
        end = pos + starts[i];
    }
    std::string_view line = text.substr(pos, end - pos);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    pos = end;
    skipSpaces();
  }
  rest = text.substr(pos);
  return lines;
}

// A title over `count` lines, the last one cut with "…" when the title runs on.
std::vector<std::string> titleLines(std::string_view text, int room, size_t count,
                                    const TextWidth& width) {
  std::string_view rest;
  std::vector<std::string> lines = wrapped(text, room, count - 1, width, rest);
  if (rest.empty()) return lines;
  if (width(rest) <= room)
    lines.emplace_back(rest);
  else
    lines.push_back(cutTitle(rest, "", room, width).value_or(std::string(kEllipsis)));
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

// "<title> <word> <number>" ("Oil max= 1.5"): the number, where it starts, and where
// the title ends (before the space ahead of the word; 0 when there is no title).
struct TitledParts {
  NumberText number;
  size_t numberAt;
  size_t titleEnd;
};

std::optional<TitledParts> titledParts(std::string_view text) {
  const size_t last = text.rfind(' ');
  if (last == std::string_view::npos) return std::nullopt;
  const auto n = parseNumber(text.substr(last + 1));
  if (!n) return std::nullopt;
  const size_t before = last == 0 ? std::string_view::npos : text.rfind(' ', last - 1);
  return TitledParts{*n, last + 1, before == std::string_view::npos ? 0 : before};
}

}  // namespace

std::string fittedLines(std::string_view text, TextFit fit, int room, int lines,
                        const TextWidth& width, char decSep) {
  if (lines <= 1 || fit == TextFit::Grow || fit == TextFit::Number || fit == TextFit::Shrink)
    return fittedText(text, fit, room, width, decSep);
  const auto count = static_cast<size_t>(lines);
  std::string_view rest;
  const std::vector<std::string> plain = wrapped(text, room, count, width, rest);
  if (rest.empty()) return joined(plain);
  if (const auto parts = fit == TextFit::TitledNumber ? titledParts(text) : std::nullopt) {
    // The number and the word before it on the last line, the title above.
    std::vector<std::string> shown;
    if (parts->titleEnd > 0)
      shown = titleLines(text.substr(0, parts->titleEnd), room, count - 1, width);
    std::string_view tail = text.substr(parts->titleEnd);
    while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
    if (width(tail) <= room)
      shown.emplace_back(tail);
    else
      shown.push_back(fittedNumber(tail.substr(0, tail.size() - (text.size() - parts->numberAt)),
                                   parts->number, room, width, decSep)
                          .value_or(std::string(kEllipsis)));
    return joined(shown);
  }
  return joined(titleLines(text, room, count, width));
}

std::string fittedText(std::string_view text, TextFit fit, int room, const TextWidth& width,
                       char decSep) {
  if (fit == TextFit::Grow || fit == TextFit::Shrink || text.empty() || width(text) <= room)
    return std::string(text);
  const std::string ellipsis(kEllipsis);
  if (fit == TextFit::Number) {
    if (const auto n = parseNumber(text)) {
      if (auto shown = fittedNumber("", *n, room, width, decSep)) return *shown;
      return ellipsis;
    }
  }
  if (const auto parts = fit == TextFit::TitledNumber ? titledParts(text) : std::nullopt) {
    // "<title>" + " max= " + number: the word before the number stays with it.
    const std::string_view head = text.substr(0, parts->titleEnd);
    const std::string_view tail = text.substr(parts->titleEnd);
    if (!head.empty())
      if (auto shown = cutTitle(head, tail, room, width)) return *shown;
    const std::string kept =
        (head.empty() ? "" : ellipsis) +
        std::string(text.substr(parts->titleEnd, parts->numberAt - parts->titleEnd));
    if (auto shown = fittedNumber(kept, parts->number, room, width, decSep)) return *shown;
    return ellipsis;
  }
  if (auto shown = cutTitle(text, "", room, width)) return *shown;
  return ellipsis;
}

int fittedFontPixels(std::string_view text, int px, int room,
                     const std::function<int(int, std::string_view)>& widthAt, int least) {
  int p = px;
  while (p > least && widthAt(p, text) > room) --p;
  return p;
}

}  // namespace kaldren::model
