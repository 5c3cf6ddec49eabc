/*
 * Tests how written dates and times become seconds: text parsing, time zones, the sample times of
 * a table's columns, and the labels made from them. Small builders supply a DataTable and a
 * TimeBase, sampleTimes turns them into seconds since the first sample plus a clock, and timeLabel
 * brings such a clock back to text. Many expected moments go through utcOf, so a change in
 * parseDateTime also shows in the zone and sample tests. Several cases sit on Berlin's clock
 * changes of 2025, where local time skips or repeats an hour.
 */
#include "data/time_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/time_text.h"
#include "data/time_zone.h"
#include "support/thrown_message.h"

namespace kaldren {
namespace {

using testing::thrownMessage;

// Columns of cells, each from its title in row 0 down.
DataTable table(const std::vector<std::vector<std::string>>& cols) {
  // The row count is that of the longest column, its title included; the missing cells of shorter
  // columns are not set.
  DataTable t;
  int rows = 0;
  for (size_t c = 0; c < cols.size(); ++c) {
    for (size_t r = 0; r < cols[c].size(); ++r)
      t.setCell(static_cast<int>(c), static_cast<int>(r), cols[c][r]);
    rows = std::max(rows, static_cast<int>(cols[c].size()));
  }
  t.setColCount(static_cast<int>(cols.size()));
  t.setRowCount(rows);
  return t;
}

TimeBase columnBase(int col, const std::string& zone = "Europe/Berlin") {
  TimeBase b;
  b.kind = TimeKind::Column;
  b.column = col;
  b.zone = zone;
  return b;
}

TimeBase dateAndTime(int dateCol, int timeCol, const std::string& zone = "Europe/Berlin") {
  TimeBase b = columnBase(dateCol, zone);
  b.kind = TimeKind::DateAndTime;
  b.timeColumn = timeCol;
  return b;
}

// Seconds since 1970 (UTC) of a written time with its offset applied.
double utcOf(const std::string& text) {
  // The offset is subtracted: 01:59:59.9+01:00 becomes 00:59:59.9 UTC. A text without an offset
  // counts as UTC, which the zone tests also use to write local wall-clock seconds.
  const auto t = parseDateTime(text);
  EXPECT_TRUE(t) << text;
  if (!t) return 0;
  return static_cast<double>(t->seconds - t->offset.value_or(0)) + t->fraction;
}

// Several forms name one moment: 1743296399.9 is a tenth of a second before 01:00 UTC on
// 2025-03-30. Offsets may be written as Z, +01:00, +0100 or -05; 03:00-05 is 08:00 UTC.
TEST(TimeText, ReadsTheWrittenForms) {
  struct Case {
    const char* text;
    double utc;  // with its offset; a local time as if it were UTC
  } cases[] = {
      {"2025-03-30T01:59:59.9+01:00", 1743296399.9},
      {"2025-03-30T00:59:59.9Z", 1743296399.9},
      {"2025-03-30 00:59:59.900", 1743296399.9},
      {"2025-03-30T02:59:59+0100", 1743299999},
      {"2025-03-30T03:00-05", 1743321600},
      {"30.03.2025 00:59:59,9", 1743296399.9},
      {"30.03.2025 00:59:59.9", 1743296399.9},
      {"03/30/2025 00:59:59.9", 1743296399.9},
      {"  1970-01-01 00:00:00\t", 0},
      {"2024-02-29 12:00:00", 1709208000},
  };
  // Near 1.7e9 neighbouring doubles lie about 2.4e-7 apart, so a fraction such as .9 cannot be met
  // exactly; 1e-6 leaves room for that.
  for (const Case& c : cases) EXPECT_NEAR(utcOf(c.text), c.utc, 1e-6) << c.text;
}

TEST(TimeText, RefusesWhatIsNoDateAndTime) {
  for (const char* text :
       {"", "12.5", "2025-03-30", "2025-13-01 00:00:00", "2025-02-29 00:00:00",
        "31.04.2025 00:00:00", "2025-03-30 25:00:00", "2025-03-30 10:61:00", "2025-03-30 10:00:00x",
        "2025-03-30T10:00:00+", "30.03.25 10:00:00", "NaN", "2025-03-30 10:00:00.", "10:00:00"})
    EXPECT_FALSE(parseDateTime(text)) << text;
  EXPECT_EQ(parseDate("30.03.2025"), parseDate("2025-03-30"));
  EXPECT_EQ(parseDate("03/30/2025"), parseDate("2025-03-30"));
  EXPECT_FALSE(parseDate("2025-03-30 00:00:00"));
  const auto clock = parseClockTime("01:59:59,25");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->seconds, 7199);
  EXPECT_EQ(clock->fraction, 0.25);
  EXPECT_FALSE(parseClockTime("1:5"));
}

TEST(TimeZone, ReadsTheSystemsChanges) {
  const auto berlin = TimeZone::named("Europe/Berlin");
  const double spring = utcOf("2025-03-30T01:00:00Z");
  EXPECT_EQ(berlin->offsetAt(static_cast<int64_t>(spring) - 1), 3600);
  EXPECT_EQ(berlin->offsetAt(static_cast<int64_t>(spring)), 7200);
  // 02:30 does not exist that night; 02:30 on 2025-10-26 is there twice.
  EXPECT_TRUE(berlin->momentsOf(static_cast<int64_t>(utcOf("2025-03-30 02:30:00"))).empty());
  // momentsOf takes local wall-clock seconds, written here as if they were UTC. 02:30 occurs at
  // 00:30 UTC in CEST and at 01:30 UTC in CET, listed earliest first, hence the difference of
  // 3600.
  const auto twice = berlin->momentsOf(static_cast<int64_t>(utcOf("2025-10-26 02:30:00")));
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[1] - twice[0], 3600);
  EXPECT_EQ(TimeZone::named("UTC")->offsetAt(0), 0);
}

// A zone file of no listed change, all in its closing rule, as slim files are written.
std::string slimZoneFile(const std::string& rule, int offset) {
  std::string block;
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) block += static_cast<char>((v >> shift) & 0xff);
  };
  std::string file;
  // From version 2 on, a TZif file holds a block with 32-bit times, then a second one with 64-bit
  // times. With no listed change there are no times to store, so both blocks come out the same.
  for (char version : {'2', '2'}) {
    // The header is the magic, the version and 15 reserved bytes, then six counts: 44 bytes
    // together. The last two counts announce one local time type and four characters of
    // abbreviations.
    block = std::string("TZif") + version + std::string(15, '\0');
    for (uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) be32(count);
    be32(static_cast<uint32_t>(offset));
    // The lengths are explicit because a std::string made from a plain literal would stop at the
    // first NUL.
    block += std::string("\0\0", 2) + std::string("STD\0", 4);
    file += block;
  }
  return file + "\n" + rule + "\n";
}

TEST(TimeZone, TheClosingRuleGoesOnAfterTheListedChanges) {
  struct Case {
    std::string zone;  // a system zone, or a rule of a slim file
    const char* utc;
    // Seconds east of UTC. The POSIX rules write the sign the other way round: CET-1 is +3600 and
    // EST5 is -18000. M3.5.0 is the last Sunday of March, by default at 02:00 local time, which in
    // CET is 01:00 UTC.
    int offset;
  } cases[] = {
      {"Europe/Berlin", "2040-07-01T00:00:00Z", 7200},  // past the listed changes
      {"Europe/Berlin", "2040-12-01T00:00:00Z", 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-03-30T00:59:59Z", 3600},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-03-30T01:00:00Z", 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-10-26T00:59:59Z", 7200},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2025-10-26T01:00:00Z", 3600},
      {"EST5EDT,M3.2.0,M11.1.0", "2025-03-09T06:59:59Z", -18000},
      {"EST5EDT,M3.2.0,M11.1.0", "2025-03-09T07:00:00Z", -14400},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", "2025-01-15T00:00:00Z", 39600},  // summer in January
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", "2025-07-01T00:00:00Z", 36000},
      {"<+0330>-3:30", "2025-07-01T00:00:00Z", 12600},
  };
  for (const Case& c : cases) {
    // Rule strings are told apart from zone names by validZoneName refusing them. Their slim file
    // gets offset 0, which no case expects, so the result can come only from the rule.
    const TimeZone z = validZoneName(c.zone) ? *TimeZone::named(c.zone)
                                             : TimeZone::fromTzif("test", slimZoneFile(c.zone, 0));
    EXPECT_EQ(z.offsetAt(static_cast<int64_t>(utcOf(c.utc))), c.offset) << c.zone << " " << c.utc;
  }
}

TEST(TimeZone, ANameMustStayInTheZoneFolder) {
  for (const char* name : {"Europe/Berlin", "UTC", "Etc/GMT+5", "America/Port-au-Prince"})
    EXPECT_TRUE(validZoneName(name)) << name;
  for (const char* name : {"", "/etc/passwd", "../../etc/passwd", "Europe/../../x",
                           "Europe//Berlin", "./UTC", "Europe/Berlin/", "a b", "Europe\\Berlin"})
    EXPECT_FALSE(validZoneName(name)) << name;
  EXPECT_EQ(thrownMessage([] { TimeZone::named("Mars/Olympus"); }),
            "Unknown time zone \"Mars/Olympus\": there is no such zone in /usr/share/zoneinfo");
  EXPECT_EQ(thrownMessage([] { TimeZone::named("../../etc/passwd"); }),
            "\"../../etc/passwd\" is not a time zone name (such as Europe/Berlin)");
  EXPECT_EQ(thrownMessage([] { TimeZone::fromTzif("X", "TZif2 not really"); }),
            "The time zone \"X\" cannot be read: its file is no zone data");
}

TEST(TimeZone, TheMachinesZoneComesFromTz) {
  const char* old = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer getenv gave.
  const std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(machineZoneName(), "America/New_York");
  EXPECT_EQ(TimeZone::named("")->name(), "America/New_York");
  setenv("TZ", ":Europe/Berlin", 1);
  EXPECT_EQ(machineZoneName(), "Europe/Berlin");
  // No way out of the folder, whatever TZ says.
  setenv("TZ", "../../../etc/passwd", 1);
  EXPECT_NE(machineZoneName(), "../../../etc/passwd");
  // TZ belongs to the whole process, so later tests would see the change. A TZ that was unset is
  // removed again, since an empty one is a different setting.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
}

TEST(SampleTimes, DefaultAndIntervalReadNoCell) {
  // The cell "x" is no number and would be refused if it were read.
  const DataTable t = table({{"U", "x"}});
  EXPECT_EQ(sampleTimes(t, TimeBase{}, '.', 3).seconds, (std::vector<double>{0, 0.5, 1}));
  TimeBase b;
  b.kind = TimeKind::Interval;
  b.interval = 0.001;
  const SampleTimes s = sampleTimes(t, b, '.', 4);
  EXPECT_EQ(s.seconds, (std::vector<double>{0, 0.001, 0.002, 0.003}));
  EXPECT_FALSE(s.clock.dates);
  b.interval = 0;
  EXPECT_EQ(thrownMessage([&] { sampleTimes(t, b, '.', 4); }),
            "The sample interval must be a positive number of seconds, not 0");
}

TEST(SampleTimes, ANumericColumnAtOneKilohertz) {
  std::vector<std::string> time = {"t [s]"}, value = {"U"};
  for (int k = 0; k < 2000; ++k) {
    char cell[32];
    // Milliseconds from 12.500 on, with a decimal comma: k = 0 gives "12,500", and k = 500 carries
    // into "13,000".
    std::snprintf(cell, sizeof cell, "%d,%03d", 12 + (500 + k) / 1000, (500 + k) % 1000);
    time.push_back(cell);
    value.push_back("1");
  }
  time.push_back("");
  time.push_back("99");  // below an empty cell: not read
  // 2003 rows are allowed, but reading ends at the empty cell, leaving 2000 values. They count
  // from the first one, so 12,500 becomes 0.
  const SampleTimes s = sampleTimes(table({time, value}), columnBase(0), ',', 2003);
  ASSERT_EQ(s.seconds.size(), 2000u);
  for (size_t k = 1; k < s.seconds.size(); ++k)
    ASSERT_NEAR(s.seconds[k] - s.seconds[k - 1], 0.001, 1e-9) << k;
  EXPECT_EQ(s.seconds[0], 0);
  EXPECT_FALSE(s.clock.dates);
  // `rows` bounds the read.
  EXPECT_EQ(sampleTimes(table({time, value}), columnBase(0), ',', 5).seconds.size(), 5u);
}

// A 100 ms log across the night the clocks go forward, as a logger writes it: the date in
// one column, the local time of day in the next.
TEST(SampleTimes, ADateAndTimeLogKeepsItsStepsAcrossTheSpringChange) {
  std::vector<std::string> date = {"Datum"}, time = {"Uhrzeit"};
  const double start = utcOf("2025-03-30T01:59:55Z") - 3600;  // CET
  for (int k = 0; k < 100; ++k) {
    // Local wall clock: CET (+1 h) before 01:00 UTC, CEST (+2 h) after.
    const double utc = start + k * 0.1;
    // start + k * 0.1 can fall just short of a whole second; the nudge of 1e-6 keeps floor from
    // taking the second before.
    const int64_t whole = static_cast<int64_t>(std::floor(utc + 1e-6));
    const int tenth = static_cast<int>(std::lround((utc - static_cast<double>(whole)) * 10)) % 10;
    const int64_t local = whole + (whole < 1743296400 ? 3600 : 7200);
    const int64_t s = local % 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d,%d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), tenth);
    date.push_back("30.03.2025");
    time.push_back(clock);
  }
  // The title sits at index 0, so sample k is time[k + 1]: these two are k = 49 and k = 50, either
  // side of the skipped hour.
  ASSERT_EQ(time[50], "01:59:59,9");
  ASSERT_EQ(time[51], "03:00:00,0");
  const SampleTimes s = sampleTimes(table({date, time}), dateAndTime(0, 1), ',', 100);
  ASSERT_EQ(s.seconds.size(), 100u);
  // The bound of 1e-9 is finer than a double of seconds since 1970 can resolve (about 2.4e-7), so
  // sampleTimes has to take the start away before it joins whole seconds and fraction.
  for (size_t k = 1; k < s.seconds.size(); ++k)
    EXPECT_NEAR(s.seconds[k] - s.seconds[k - 1], 0.1, 1e-9) << time[k + 1];
  EXPECT_TRUE(s.clock.dates);
  EXPECT_EQ(s.clock.zone, "Europe/Berlin");
  EXPECT_NEAR(s.clock.epoch, start, 1e-6);
}

TEST(SampleTimes, TheAutumnsRepeatedHourIsReadInFileOrder) {
  // 02:59:59 CEST, then the clocks go back: 02:00:00 CET is an hour and a second later.
  const DataTable t =
      table({{"T", "2025-10-26 02:30:00", "2025-10-26 02:59:59", "2025-10-26 02:00:00",
              "2025-10-26 02:30:00", "2025-10-26 03:00:00"}});
  // The first 02:30:00 takes its earlier moment. 02:00:00 in summer time would lie before the row
  // above, so its later moment counts, 1800 s after the start; the second 02:30:00 follows at 3600
  // and 03:00:00 at 5400.
  const SampleTimes s = sampleTimes(t, columnBase(0), '.', 5);
  EXPECT_EQ(s.seconds, (std::vector<double>{0, 1799, 1800, 3600, 5400}));
  EXPECT_EQ(s.clock.epoch, utcOf("2025-10-26T02:30:00+02:00"));
}

TEST(SampleTimes, OffsetsAndZonesMix) {
  const DataTable t =
      table({{"T", "2025-01-01T00:00:00Z", "2025-01-01 01:00:01", "2025-01-01T00:00:02.5+00:00"}});
  // A cell's own offset wins over the zone. 01:00:01 has none: in Berlin's winter it is 00:00:01
  // UTC, one second on, while under the UTC zone it is 3601 s on.
  EXPECT_EQ(sampleTimes(t, columnBase(0), '.', 3).seconds, (std::vector<double>{0, 1, 2.5}));
  EXPECT_EQ(sampleTimes(t, columnBase(0, "UTC"), '.', 2).seconds, (std::vector<double>{0, 3601}));
}

TEST(SampleTimes, RefusesWithTheColumnAndRow) {
  struct Case {
    std::vector<std::vector<std::string>> cols;
    TimeBase base;
    // Rows count from the title as row 0, so the "x" at index 3 of its column is row 3.
    const char* message;
  } cases[] = {
      {{{"t", "0", "0.1", "x"}}, columnBase(0), "Column \"t\", row 3: 'x' is not a time"},
      {{{"t", "0", "0.2", "0.1"}},
       columnBase(0),
       "Column \"t\", row 3: '0.1' is before the time above it"},
      {{{"T", "2025-01-01 10:00:00", "2025-01-01 09:59:59"}},
       columnBase(0),
       "Column \"T\", row 2: '2025-01-01 09:59:59' is before the time above it"},
      {{{"T", "2025-01-01 10:00:00", "10:00:01"}},
       columnBase(0),
       "Column \"T\", row 2: '10:00:01' is not a time"},
      {{{"T", "2025-03-30 01:59:59", "2025-03-30 02:00:00"}},
       columnBase(0),
       "Column \"T\", row 2: '2025-03-30 02:00:00' does not exist in the time zone Europe/Berlin "
       "(the clocks skip it)"},
      {{{"D", "30.03.2025", "31.02.2025"}, {"h", "01:00:00", "01:00:01"}},
       dateAndTime(0, 1),
       "Column \"D\", row 2: '31.02.2025' is not a date"},
      {{{"D", "30.03.2025", "30.03.2025"}, {"h", "01:00:00", "1 Uhr"}},
       dateAndTime(0, 1),
       "Column \"h\", row 2: '1 Uhr' is not a time"},
      {{{"D", "30.03.2025", "30.03.2025"}, {"h", "01:00:00", "00:59:00"}},
       dateAndTime(0, 1),
       "Column \"h\", row 2: '30.03.2025 00:59:00' is before the time above it"},
      {{{"T", "2025-01-01 10:00:00"}},
       columnBase(0, "Nowhere/City"),
       "Unknown time zone \"Nowhere/City\": there is no such zone in /usr/share/zoneinfo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(thrownMessage([&] { sampleTimes(table(c.cols), c.base, '.', 10); }), c.message);
}

TEST(TimeLabel, FitsTheSpan) {
  const ClockTime none;
  ClockTime berlin;
  berlin.dates = true;
  berlin.zone = "Europe/Berlin";
  // A tenth of a second before the clocks go forward. Rounded to whole seconds it is the change
  // itself, so the rounding has to come before the zone offset is looked up: 03:00:00, not the
  // skipped 02:00:00.
  berlin.epoch = utcOf("2025-03-30T01:59:59.9+01:00");
  struct Case {
    // The span picks the form: 5 s shows tenths, 0.5 s hundredths, 600 s minutes and 36000 s
    // hours. With a span of 3000 the minutes run past 59, so 6005 s is 100:05.
    double seconds, span;
    const ClockTime& clock;
    char decSep;
    std::string label;
  } cases[] = {
      {12.5, 30, none, '.', "12"},   // ticks seconds apart: whole seconds
      {12.5, 5, none, ',', "12,5"},  // a few seconds: tenths
      {0.25, 0.5, none, '.', "0.25"},
      {-0.0001, 0.5, none, '.', "0.00"},
      {-3, 50, none, '.', "-3"},
      {95, 600, none, '.', "01:35"},  // minutes
      {-95, 600, none, '.', "-01:35"},
      {6005, 3000, none, '.', "100:05"},
      {3725, 36000, none, '.', "01:02:05"},  // hours
      {0, 3600, berlin, '.', "03:00:00"},    // the clock in its zone, rounded to the change
      {0.1, 1, berlin, ',', "03:00:00,0"},   // after the change
      {0, 1, berlin, '.', "01:59:59.9"},
      {0.05, 0.5, berlin, '.', "01:59:59.95"},
      {0, 3 * 86400, berlin, '.', "2025-03-30 03:00:00"},
      {1e15, 1e15, berlin, '.', "1000000000000000"},  // no clock
  };
  for (const Case& c : cases)
    EXPECT_EQ(timeLabel(c.seconds, c.span, c.clock, c.decSep), c.label)
        << c.seconds << " over " << c.span;
}

}  // namespace
}  // namespace kaldren
