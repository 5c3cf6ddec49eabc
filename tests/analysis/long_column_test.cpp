// A long table's column as the pages take it: the table's own array while nothing is
// filled in, a filled copy when the missing-value choice fills or skips rows, its times.
#include "analysis/long_column.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kaldren {
namespace {

const double kNaN = std::nan("");

LongTable tableOf(std::vector<double> values, std::vector<double> times = {}) {
  LongTable t;
  t.addColumn({"A", std::make_shared<const std::vector<double>>(std::move(values)), 2});
  if (!times.empty()) t.setTimes(std::make_shared<const std::vector<double>>(std::move(times)), {});
  return t;
}

TableTiming timing(MissingValues missing, TimeKind kind = TimeKind::Default,
                   double interval = 0.5) {
  TableTiming t;
  t.missing = missing;
  t.base.kind = kind;
  t.base.interval = interval;
  return t;
}

TEST(LongTableColumn, EndViewsTheTablesArrayUpToItsFirstMissingValue) {
  const LongTable t = tableOf({1, -4, 2, kNaN, 5, kNaN, 6});
  const ColumnSamples c = longColumn(t, 0, timing(MissingValues::End));
  EXPECT_EQ(c.shared, t.column(0).values);  // no copy
  EXPECT_EQ(c.count, 3u);
  EXPECT_TRUE(c.Samples.empty());
  EXPECT_EQ(c.SampleAbsMax, 4);
  EXPECT_EQ(c.end.emptyRow, 4);
  EXPECT_EQ(c.end.valuesBelow, 2);
  EXPECT_EQ(c.title, "A");
  EXPECT_EQ(c.decimals, 2);
  EXPECT_FALSE(c.longTimed());
  EXPECT_EQ(c.longSeconds(3), 1.5);

  // Missing values only below the last number leave nothing to fill: no copy either.
  const LongTable tail = tableOf({1, 2, kNaN, kNaN});
  const ColumnSamples p = longColumn(tail, 0, timing(MissingValues::Previous));
  EXPECT_EQ(p.shared, tail.column(0).values);
  EXPECT_EQ(p.count, 2u);

  // No number at all, or no such column: nothing to draw.
  EXPECT_EQ(longColumn(tableOf({kNaN, 3}), 0, timing(MissingValues::End)).count, 0u);
  EXPECT_EQ(longColumn(t, 1, timing(MissingValues::End)).count, 0u);
  EXPECT_EQ(longColumn(t, -1, timing(MissingValues::End)).count, 0u);
}

TEST(LongTableColumn, FillingChoicesCopyTheColumnFilled) {
  struct Case {
    MissingValues missing;
    TimeKind kind;
    std::vector<double> times;
    std::vector<double> values, seconds;
    bool copied = true;
  };
  const std::vector<double> column{kNaN, 2, kNaN, kNaN, 8, kNaN};
  const Case cases[] = {
      {MissingValues::Previous, TimeKind::Default, {}, {2, 2, 2, 2, 8}, {}},
      {MissingValues::Interpolate, TimeKind::Default, {}, {2, 2, 4, 6, 8}, {}},
      // By time, on the table's own times.
      {MissingValues::Interpolate, TimeKind::Column, {0, 1, 2, 5, 7, 8}, {2, 2, 3, 6, 8}, {}},
      // Skip without a time base ends the column, as in a short table.
      {MissingValues::Skip, TimeKind::Default, {}, {}, {}, false},
      // Each sample keeps its row's time.
      {MissingValues::Skip, TimeKind::Interval, {}, {2, 8}, {0.25, 1}},
      {MissingValues::Skip, TimeKind::Column, {0, 1, 2, 5, 7, 8}, {2, 8}, {1, 7}},
  };
  for (const Case& k : cases) {
    const LongTable t = tableOf(column, k.times);
    const ColumnSamples c = longColumn(t, 0, timing(k.missing, k.kind, 0.25));
    ASSERT_TRUE(c.isLong());
    EXPECT_EQ(std::vector<double>(c.shared->begin(), c.shared->begin() + c.count), k.values)
        << static_cast<int>(k.missing) << " " << static_cast<int>(k.kind);
    EXPECT_EQ(c.shared != t.column(0).values, k.copied);
    if (k.seconds.empty()) continue;
    ASSERT_TRUE(c.sharedTimes);
    EXPECT_EQ(*c.sharedTimes, k.seconds);
  }
}

TEST(LongTableColumn, TimesAreTheTablesOrComputedFromTheInterval) {
  const LongTable timed = tableOf({1, 2, 3}, {0, 0.1, 0.3});
  const ColumnSamples c = longColumn(timed, 0, timing(MissingValues::End, TimeKind::Column));
  EXPECT_EQ(c.sharedTimes, timed.times());
  EXPECT_EQ(c.longSeconds(2), 0.3);
  const LongTable plain = tableOf({1, 2, 3});
  const ColumnSamples i =
      longColumn(plain, 0, timing(MissingValues::End, TimeKind::Interval, 0.001));
  EXPECT_FALSE(i.sharedTimes);
  EXPECT_TRUE(i.longTimed());
  EXPECT_EQ(i.longSeconds(2), 0.002);

  // A column that fits the text table is handed over as one.
  const ColumnSamples s = shortColumn(i);
  EXPECT_FALSE(s.isLong());
  EXPECT_EQ(s.Samples, (TArray{1, 2, 3}));
  EXPECT_EQ(s.SampleCount, 3);
  EXPECT_EQ(s.times, (std::vector<double>{0, 0.001, 0.002}));
}

}  // namespace
}  // namespace kaldren
