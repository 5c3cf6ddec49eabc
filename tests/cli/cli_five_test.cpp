// kaldren-cli five, run as a user's script runs it: the five charts' mapped values side
// by side, bad arguments and columns that cannot be drawn.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/five_schedules.h"
#include "cli/cli_process.h"
#include "numeric/lsm.h"
#include "numeric/number_format.h"
#include "numeric/spline.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;

// The whole of stderr for a bad call, line end included.
const char kUsageLine[] = "usage: kaldren-cli five FILE C1 C2 C3 C4 C5 no|lsm M|spline\n";

class CliFive : public testing::CliProcess {
 protected:
  using Run = testing::CliRun;
};

// Splits "a\tb\t...\n" lines into fields.
std::vector<std::vector<std::string>> fields(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> row;
    size_t from = 0;
    for (;;) {
      const size_t tab = line.find('\t', from);
      row.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(CliFive, RawChartsSideBySideEachByItsOwnBounds) {
  // Two columns of a text database: 3 and 5 numbers.
  const std::string f = write("t.ksdb", "2\n6\nU\n4\n2\n0\nI\n1\n2\n3\n4\n5\n");
  const Run r = run({"five", f, "0", "-", "1", "-", "0", "no"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each column is mapped by its own minimum and maximum to -1..1: U runs 4, 2, 0 and gives 1, 0,
  // -1, while the 2 in I, which runs from 1 to 5, gives -0.5. There are as many rows as the
  // longest column has numbers, and a chart that has ended or is "-" leaves its field empty.
  EXPECT_EQ(r.out,
            "1\t\t-1\t\t1\n"
            "0\t\t-0.5\t\t0\n"
            "-1\t\t0\t\t-1\n"
            "\t\t0.5\t\t\n"
            "\t\t1\t\t\n");
}

// The smoothed charts are the library's fits, mapped, printed to the last bit.
TEST_F(CliFive, SmoothedChartsAreTheMappedFits) {
  TArray y;
  std::string text = "Wave\n";
  for (int k = 0; k < 30; ++k) {
    y.push_back(static_cast<double>((k * 37) % 11) + 0.25 * k);
    // The round-trip format makes the command read back the very doubles in y. Without it the fits
    // below would start from other values and could not be compared to the last bit.
    text += formatRoundTrip(y.back()) + "\n";
  }
  const std::string f = write("w.txt", text);
  struct Case {
    std::vector<std::string> how;
    TArray values;
  };
  // The expected values come straight from the library, using the same column, length and title as
  // the command.
  const Case cases[] = {
      {{"lsm", "4"}, mnk(y, 30, 4, "Wave").values},
      {{"spline"}, spline(y, 30, "Wave").values},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how.front());
    // Only the fourth chart has a column, so the values stand in field 3 and the others are blank.
    std::vector<std::string> args{"five", f, "-", "-", "-", "0", "-"};
    args.insert(args.end(), c.how.begin(), c.how.end());
    const Run r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = fields(r.out);
    ASSERT_EQ(rows.size(), c.values.size());
    // The bounds are those of the fitted values, not of the raw column.
    const FiveCurve curve = fiveCurveOf(c.values, static_cast<int>(c.values.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 5u) << i;
      EXPECT_EQ(rows[i][3],
                formatRoundTrip(fivePoint(curve.values, static_cast<int>(i), curve.max, curve.min)))
          << i;
      EXPECT_EQ(rows[i][0], "") << i;
    }
  }
}

TEST_F(CliFive, BadArgumentsGiveTheUsage) {
  const std::string f = write("u.txt", "U\n1\n2\n3\n");
  // Wrong counts, columns that are no index, and methods that do not fit. "-1" is not taken for
  // the "-" of an empty chart, lsm needs its number while no and spline accept none, and method
  // names are case-sensitive.
  const std::vector<std::vector<std::string>> cases = {
      {"five"},
      {"five", f, "0", "-", "-", "-", "-"},
      {"five", f, "0", "-", "-", "-", "no", "extra"},
      {"five", f, "x", "-", "-", "-", "-", "no"},
      {"five", f, "-1", "-", "-", "-", "-", "no"},
      {"five", f, "0", "-", "-", "-", "-", "lsm"},
      {"five", f, "0", "-", "-", "-", "-", "lsm", "x"},
      {"five", f, "0", "-", "-", "-", "-", "no", "3"},
      {"five", f, "0", "-", "-", "-", "-", "spline", "3"},
      {"five", f, "0", "-", "-", "-", "-", "LSM", "3"},
      {"five", f, "0", "-", "-", "-", "-", "fancy"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& w : c) joined += w + " ";
    const Run r = run(c);
    EXPECT_EQ(r.status, 1) << joined;
    EXPECT_EQ(r.out, "") << joined;
    // Whatever the mistake, the answer is the same line on stderr, with nothing on stdout.
    EXPECT_EQ(r.err, kUsageLine) << joined;
  }
}

TEST_F(CliFive, ColumnsThatCannotBeDrawnGiveThePagesMessage) {
  // Column One has a single number and column Two has two, each too short for something below.
  const std::string f = write("t.ksdb", "2\n3\nOne\n5\nTwo\n1\n2\n");
  const std::string text = write("x.txt", "Text\n1\nx\n2\n");
  struct Case {
    std::string file;
    std::vector<std::string> args;
    std::string message;
  };
  // The order of the checks shows here: two numbers are too few for degree 11 as well, yet the
  // degree's own message is given. In the text file rows are counted below the title, so 'x' is in
  // row 2. The last case pairs a drawable column with one that does not exist.
  const Case cases[] = {
      {f, {"0", "-", "-", "-", "-", "no"}, "Column One has 1 number: a curve needs at least 2."},
      {f, {"1", "-", "-", "-", "-", "spline"}, splineTooFewMessage("Two", 2)},
      {f, {"1", "-", "-", "-", "-", "lsm", "11"}, lsmDegreeMessage(11)},
      {f, {"1", "-", "-", "-", "-", "lsm", "3"}, lsmTooFewMessage("Two", 2, 3)},
      {text,
       {"-", "0", "-", "-", "-", "no"},
       "Column \"Text\", row 2: 'x' is not a valid floating point value"},
      {f, {"1", "-", "-", "-", "7", "no"}, "There is no number in column!"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"five", c.file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Run r = run(args);
    EXPECT_EQ(r.status, 1) << c.message;
    // A good chart beside a bad one is not printed either, so a script never gets part of a table.
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err, c.message + "\n");
  }
}

// Help that was asked for goes to stdout with status 0, unlike the usage after a bad call, which
// goes to stderr with status 1.
TEST_F(CliFive, HelpListsTheCommand) {
  const Run r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("kaldren-cli five FILE C1 C2 C3 C4 C5 no|lsm M|spline"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace kaldren
