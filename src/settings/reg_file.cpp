#include "settings/reg_file.h"

#include <algorithm>
#include <cstdio>

#include "base/error.h"
#include "data/text_lines.h"
#include "settings/settings_key.h"

namespace kaldren {

using model::SettingsValue;

namespace {

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

// UTF-16 after its mark, in UTF-8; unpaired surrogates and an odd last byte become U+FFFD.
std::string utf16ToUtf8(std::string_view b, bool bigEndian) {
  std::string out;
  out.reserve(b.size() / 2);
  auto unit = [&](size_t i) {
    const auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  size_t i = 0;
  for (; i + 1 < b.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
      const char32_t v = unit(i + 2);
      if (v >= 0xDC00 && v < 0xE000) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, u >= 0xD800 && u < 0xE000 ? char32_t{0xFFFD} : u);
  }
  if (i < b.size()) appendUtf8(out, 0xFFFD);
  return out;
}

std::string decode(std::string_view b) {
  if (b.substr(0, 3) == "\xEF\xBB\xBF") return std::string(b.substr(3));
  if (b.substr(0, 2) == "\xFF\xFE") return utf16ToUtf8(b.substr(2), false);
  if (b.substr(0, 2) == "\xFE\xFF") return utf16ToUtf8(b.substr(2), true);
  return std::string(b);
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t e = start;
    while (e < n && text[e] != '\r' && text[e] != '\n') ++e;
    lines.emplace_back(text, start, e - start);
    if (e < n && text[e] == '\r' && e + 1 < n && text[e + 1] == '\n') ++e;
    start = e + 1;
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool equalsFolded(std::string_view a, std::string_view b) {
  return foldValueName(std::string(a)) == foldValueName(std::string(b));
}

// A quoted string at the start of `s` (after its opening quote is checked); `s` is
// left after the closing quote. False when it is not closed.
bool readQuoted(std::string_view& s, std::string& out) {
  if (s.empty() || s.front() != '"') return false;
  size_t i = 1;
  out.clear();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out += s[i + 1];
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return false;
}

// Exactly eight hex digits, as the registry editor writes a 32-bit value; a digit more
// or less is a damaged value.
bool parseHex32(std::string_view s, uint32_t& out) {
  if (s.size() != 8) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  out = v;
  return true;
}

// A line of binary data that asks for the next one.
bool continues(std::string_view line) {
  const std::string_view t = trim(line);
  return !t.empty() && t.back() == '\\';
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string formatRegValue(const std::string& name, const SettingsValue& value) {
  // Appended piece by piece: GCC 12 warns falsely on a literal plus a temporary string.
  std::string line(1, '"');
  line += escape(name);
  line += "\"=";
  if (value.type == SettingsValue::Type::Number) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value.number));
    line += "dword:";
    line += hex;
    return line;
  }
  line += '"';
  line += escape(value.text);
  line += '"';
  return line;
}

RegFile RegFile::parse(std::string_view bytes, std::string_view keyPath) {
  RegFile f;
  f.keyPath_ = std::string(keyPath);
  const std::vector<std::string> lines = splitLines(decode(bytes));
  size_t i = 0;
  while (i < lines.size() && trim(lines[i]).empty()) ++i;
  if (i == lines.size())
    throw Error("The settings file is empty: it holds no \"" + std::string(kHeader5) + "\" line.");
  const std::string_view header = trim(lines[i]);
  if (header != kHeader5 && header != kHeader4)
    throw Error("The settings file is no registry file: its first line is \"" +
                std::string(header.substr(0, 80)) + "\", not \"" + std::string(kHeader5) + "\".");
  ++i;

  bool inKey = false;
  for (; i < lines.size(); ++i) {
    Entry e;
    e.lines.push_back(lines[i]);
    const std::string_view t = trim(lines[i]);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      inKey = equalsFolded(t.substr(1, t.size() - 2), keyPath);
      e.kind = Entry::Kind::Key;
      e.inKey = inKey;
      f.entries_.push_back(std::move(e));
      continue;
    }
    e.inKey = inKey;
    std::string_view s = t;
    bool named = false;
    if (!s.empty() && s.front() == '@') {
      e.name.clear();
      s.remove_prefix(1);
      named = true;
    } else if (readQuoted(s, e.name)) {
      named = true;
    }
    s = trim(s);
    if (!named || s.empty() || s.front() != '=') {
      f.entries_.push_back(std::move(e));  // a comment, a blank or an unreadable line
      continue;
    }
    s = trim(s.substr(1));
    e.kind = Entry::Kind::Value;
    std::string text;
    std::string_view rest = s;
    if (readQuoted(rest, text) && trim(rest).empty()) {
      e.value = SettingsValue::ofText(std::move(text));
    } else if (s == "-") {
      e.deleted = true;
    } else if (uint32_t n = 0; s.size() > 6 && equalsFolded(s.substr(0, 6), "dword:") &&
                               parseHex32(trim(s.substr(6)), n)) {
      e.value = SettingsValue::ofNumber(n);
    } else {
      e.value = SettingsValue{};
      // Binary data runs on over lines that end in a backslash.
      while (continues(e.lines.back()) && i + 1 < lines.size()) e.lines.push_back(lines[++i]);
      // Data cut off at the file's end still asks for a line; it is written as it was,
      // and only a line set after it gets an empty one first (see text()).
      e.cutOff = continues(e.lines.back());
    }
    f.entries_.push_back(std::move(e));
  }
  return f;
}

model::SettingsValues RegFile::values() const {
  // A name the file holds twice counts by its later line, as set() replaces it; a later
  // deletion removes an earlier value.
  model::SettingsValues out;
  for (size_t k = 0; k < entries_.size(); ++k) {
    const Entry& e = entries_[k];
    if (!e.inKey || e.kind != Entry::Kind::Value || e.deleted) continue;
    const std::string folded = foldValueName(e.name);
    const bool later = std::any_of(
        entries_.begin() + static_cast<std::ptrdiff_t>(k) + 1, entries_.end(), [&](const Entry& o) {
          return o.inKey && o.kind == Entry::Kind::Value && foldValueName(o.name) == folded;
        });
    if (!later) out.emplace_back(e.name, e.value);
  }
  return out;
}

void RegFile::set(const model::SettingsValues& values) {
  for (const auto& [name, value] : values) {
    const std::string folded = foldValueName(name);
    Entry* found = nullptr;
    size_t lastOfKey = entries_.size();  // the index after which a new value goes
    bool haveKey = false;
    for (size_t k = 0; k < entries_.size(); ++k) {
      Entry& e = entries_[k];
      if (!e.inKey) continue;
      haveKey = true;
      if (e.kind == Entry::Kind::Key || e.kind == Entry::Kind::Value ||
          !trim(e.lines.front()).empty())
        lastOfKey = k;
      if (e.kind == Entry::Kind::Value && foldValueName(e.name) == folded) found = &e;
    }
    if (found) {
      // A name the file holds twice counts by its later line; that is the one replaced.
      found->value = value;
      found->deleted = false;
      found->cutOff = false;
      found->lines = {formatRegValue(found->name, value)};
      continue;
    }
    Entry e;
    e.kind = Entry::Kind::Value;
    e.inKey = true;
    e.name = name;
    e.value = value;
    e.lines = {formatRegValue(name, value)};
    if (!haveKey) {
      Entry blank;
      blank.lines = {""};
      Entry key;
      key.kind = Entry::Kind::Key;
      key.inKey = true;
      key.lines = {"[" + keyPath_ + "]"};
      // Keys of a file stand after a blank line.
      if (entries_.empty() || !trim(entries_.back().lines.back()).empty())
        entries_.push_back(std::move(blank));
      entries_.push_back(std::move(key));
      entries_.push_back(std::move(e));
    } else {
      entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(lastOfKey) + 1, std::move(e));
    }
  }
}

std::string RegFile::text() const {
  std::string out(kHeader5);
  out += "\r\n";
  for (size_t k = 0; k < entries_.size(); ++k) {
    const Entry& e = entries_[k];
    for (const std::string& l : e.lines) out += l + "\r\n";
    // Data cut off at the file's end, with a line set after it: an empty line ends the
    // data, or that line would be read as its continuation and lost.
    if (e.cutOff && k + 1 < entries_.size() && !trim(entries_[k + 1].lines.front()).empty())
      out += "\r\n";
  }
  return out;
}

}  // namespace kaldren
