/*
 * Takes the time and missing-value options out of a command's words, checks them, and holds one
 * process-wide choice for whoever reads columns later. takeTimeOptions walks the words and hands
 * each option's word to a small reader that fills its part of a TableTiming or throws Error.
 * Nothing is stored by that: chooseTiming has to be called with the result before chosenTiming
 * gives anything but the defaults.
 */
#include "cli/cli_time_options.h"

#include <algorithm>

#include "base/error.h"
#include "cli/cli_columns.h"
#include "data/number_text.h"
#include "data/time_zone.h"

namespace kaldren::cli {

namespace {

TableTiming chosen;

// Five digits at most, so the number fits an int: "99999" passes, while "100000", "-1" and an
// empty word are refused. `whole` is the option's full word, so a fault in "3,x" is quoted as
// '3,x'.
int columnIndex(const std::string& word, const std::string& whole) {
  const bool digits =
      !word.empty() && word.size() <= 5 &&
      std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) {
    throw Error(
        "kaldren-cli: --time takes a column C or two columns DATE,TIME (0-based indices), not '" +
        whole + "'");
  }
  return strToInt(word);
}

void readTime(const std::string& word, bool missing, TimeBase& base) {
  if (missing) throw Error("kaldren-cli: --time takes a column C or two columns DATE,TIME");
  // Split at the first comma only: "2,3" gives columns 2 and 3, while "1,2,3" leaves "2,3" as the
  // second part, which columnIndex refuses.
  const size_t comma = word.find(',');
  if (comma == std::string::npos) {
    base.kind = TimeKind::Column;
    base.column = columnIndex(word, word);
    return;
  }
  base.kind = TimeKind::DateAndTime;
  base.column = columnIndex(word.substr(0, comma), word);
  base.timeColumn = columnIndex(word.substr(comma + 1), word);
}

void readInterval(const std::string& word, bool missing, TimeBase& base) {
  const std::optional<double> v = missing ? std::nullopt : parseNumber(word, '.');
  // Negated rather than `<= 0`, so that a NaN would be refused too.
  if (!v || !(*v > 0)) {
    throw Error("kaldren-cli: --interval takes a positive number of seconds" +
                (missing ? std::string() : ", not '" + word + "'"));
  }
  base.kind = TimeKind::Interval;
  base.interval = *v;
}

MissingValues missingNamed(const std::string& word, bool missing) {
  constexpr struct {
    const char* word;
    MissingValues value;
  } kNames[] = {{"end", MissingValues::End},
                {"skip", MissingValues::Skip},
                {"previous", MissingValues::Previous},
                {"interpolate", MissingValues::Interpolate}};
  for (const auto& n : kNames)
    if (!missing && word == n.word) return n.value;
  throw Error("kaldren-cli: --missing takes end, skip, previous or interpolate" +
              (missing ? std::string() : ", not '" + word + "'"));
}

}  // namespace

TableTiming takeTimeOptions(Args& args) {
  TableTiming timing;
  bool time = false, interval = false, zone = false;
  std::string word;
  bool missing = false;
  // No step in the loop header: a recognised option is removed from `args`, which brings the next
  // word to `i`. A repeated --missing or --tz keeps the last word.
  for (size_t i = 0; i < args.size();) {
    if (optionWord(args, i, "--time", word, missing)) {
      readTime(word, missing, timing.base);
      time = true;
    } else if (optionWord(args, i, "--interval", word, missing)) {
      readInterval(word, missing, timing.base);
      interval = true;
    } else if (optionWord(args, i, "--tz", word, missing)) {
      if (missing) throw Error("kaldren-cli: --tz takes a zone name such as Europe/Berlin");
      timing.base.zone = word;
      zone = true;
    } else if (optionWord(args, i, "--missing", word, missing)) {
      timing.missing = missingNamed(word, missing);
    } else {
      ++i;
    }
  }
  // Checked after the loop, so the order of the options does not matter; --tz beside --interval
  // alone fails as well.
  if (time && interval) throw Error("kaldren-cli: --time and --interval exclude each other");
  if (zone && !time) throw Error("kaldren-cli: --tz sets the zone of the local times of --time");
  // An unknown zone is told now, not only once a local time is read in it.
  if (zone) TimeZone::named(timing.base.zone);
  return timing;
}

std::string timeOptionsUsage() {
  return "[--time C | --time DATE,TIME | --interval SECONDS] [--tz ZONE] "
         "[--missing end|skip|previous|interpolate]";
}

void chooseTiming(const TableTiming& timing) { chosen = timing; }

// A reference to the stored choice itself: a later chooseTiming changes what it shows.
const TableTiming& chosenTiming() { return chosen; }

}  // namespace kaldren::cli
