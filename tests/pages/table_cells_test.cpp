// The Data Base grid's cells over a long table: the titles from the text table, each
// value written with its column's decimals and the file's decimal mark, a missing one
// empty, a column of dates as the rows' times.
#include "pages/table_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kaldren {
namespace {

SharedValues values(std::vector<double> v) {
  return std::make_shared<const std::vector<double>>(std::move(v));
}

TEST(TableCells, WriteALongTablesValuesAsTheGridAsksForThem) {
  const double nan = std::nan("");
  DataTable titles;
  for (int c = 0; c < 4; ++c) titles.setCell(c, 0, std::string(1, static_cast<char>('A' + c)));
  LongTable t;
  t.addColumn({"A", values({nan, nan}), -1});  // dates, read as the rows' times
  t.addColumn({"B", values({1.5, -0.25}), 3});
  t.addColumn({"C", values({12345678.0, nan}), 0});
  t.addColumn({"D", values({0.1, 1e300}), -1});
  ClockTime clock;
  clock.dates = true;
  clock.epoch = 1767225600 + 12 * 3600;  // 2026-01-01 12:00 UTC
  clock.zone = "UTC";
  t.setTimes(values({0, 0.25}), clock);
  TableCells cells(titles);
  cells.showLong(&t, ',');

  struct Case {
    int col, row;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1, 0, "B"},
      {1, 1, "1,500"},
      {1, 2, "-0,250"},
      {2, 1, "12345678"},
      {2, 2, ""},
      {3, 1, "0,1"},
      {3, 2, "1e+300"},
      {1, 3, ""},
      {4, 1, ""},
      {0, 1, "2026-01-01 12:00:00,000"},
      {0, 2, "2026-01-01 12:00:00,250"},
  };
  for (const Case& c : cases) EXPECT_EQ(cells.cell(c.col, c.row), c.text) << c.col << ", " << c.row;

  // Without it, the text table's cells.
  titles.setCell(1, 1, "text");
  cells.showLong(nullptr);
  EXPECT_EQ(cells.cell(1, 1), "text");
}

}  // namespace
}  // namespace kaldren
