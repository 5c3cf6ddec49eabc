// kaldren-cli phase, pseudo and five on delimited text longer than a text table holds:
// every row fitted and printed, each line as the same command prints it of a short file.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace kaldren {
namespace {

using testing::CliRun;

class CliLongCharts : public testing::CliProcess {};

constexpr int kRows = 100000;
constexpr int kShortRows = 65535;

// v = ((k - 60000) / 1000)^2 + 1 and w = 5 - 3k / kRows at row k: the largest magnitudes
// of both, and of v's slope, lie at row 0 and v's least value at row 60000, in the first
// kShortRows rows as in all. So each point is scaled alike in the long file and in a
// short file of its first rows, and a fit of degree 2 gives the columns themselves.
double v(int k) {
  const double d = (k - 60000) / 1000.0;
  return d * d + 1;
}
double w(int k) { return 5 - 3.0 * k / kRows; }

std::string csvOf(int rows) {
  std::string text = "v,w\n";
  char line[80];
  for (int k = 0; k < rows; ++k) {
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", v(k), w(k));
    text += line;
  }
  return text;
}

// Column v alone, as a plain text file (five reads no short delimited text).
std::string txtOf(int rows) {
  std::string text = "v\n";
  char line[40];
  for (int k = 0; k < rows; ++k) {
    std::snprintf(line, sizeof line, "%.17g\n", v(k));
    text += line;
  }
  return text;
}

// The numbers of each line, an empty field as NaN.
std::vector<std::vector<double>> numbersOf(const std::string& text) {
  std::vector<std::vector<double>> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::vector<double>& fields = lines.emplace_back();
    size_t from = 0;
    while (true) {
      const size_t tab = std::min(l.find('\t', from), l.size());
      double x = std::nan("");
      if (tab > from) std::from_chars(l.data() + from, l.data() + tab, x);
      fields.push_back(x);
      if (tab == l.size()) break;
      from = tab + 1;
    }
  }
  return lines;
}

// Lines of the long run and the short one agree over the short one's, within `tol`.
void expectSameStart(const std::vector<std::vector<double>>& longLines,
                     const std::vector<std::vector<double>>& shortLines, double tol) {
  ASSERT_EQ(shortLines.size(), static_cast<size_t>(kShortRows));
  ASSERT_GE(longLines.size(), shortLines.size());
  for (size_t i = 0; i < shortLines.size(); ++i) {
    ASSERT_EQ(longLines[i].size(), shortLines[i].size()) << "line " << i;
    for (size_t f = 0; f < shortLines[i].size(); ++f) {
      if (std::isnan(shortLines[i][f])) {
        ASSERT_TRUE(std::isnan(longLines[i][f])) << "line " << i;
        continue;
      }
      ASSERT_NEAR(longLines[i][f], shortLines[i][f], tol) << "line " << i << " field " << f;
    }
  }
}

TEST_F(CliLongCharts, EveryRowIsPrintedAsOfAShortFile) {
  const std::string longCsv = write("long.csv", csvOf(kRows));
  const std::string shortCsv = write("short.csv", csvOf(kShortRows));
  const std::string shortTxt = write("short.txt", txtOf(kShortRows));
  struct Case {
    std::vector<std::string> longArgs, shortArgs;
  };
  const Case cases[] = {
      {{"phase", longCsv, "0", "lsm", "2"}, {"phase", shortCsv, "0", "lsm", "2"}},
      {{"pseudo", longCsv, "0", "1", "lsm", "2"}, {"pseudo", shortCsv, "0", "1", "lsm", "2"}},
      {{"five", longCsv, "0", "-", "-", "-", "-", "lsm", "2"},
       {"five", shortTxt, "0", "-", "-", "-", "-", "lsm", "2"}},
      {{"five", longCsv, "0", "-", "-", "-", "-", "no"},
       {"five", shortTxt, "0", "-", "-", "-", "-", "no"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longArgs[0] + " " + c.longArgs.back());
    const CliRun l = run(c.longArgs), s = run(c.shortArgs);
    ASSERT_EQ(l.status, 0) << l.err;
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(l.err, "");
    const auto longLines = numbersOf(l.out);
    ASSERT_EQ(longLines.size(), static_cast<size_t>(kRows));
    expectSameStart(longLines, numbersOf(s.out), 1e-9);
  }

  // The rows past the short file's: the columns themselves, scaled.
  const auto phase = numbersOf(run({"phase", longCsv, "0", "lsm", "2"}).out);
  const auto pseudo = numbersOf(run({"pseudo", longCsv, "0", "1", "lsm", "2"}).out);
  // With a sample interval each line starts with its time; the scaled slope is the same.
  const auto timed = numbersOf(run({"phase", longCsv, "0", "lsm", "2", "--interval", "0.25"}).out);
  ASSERT_EQ(timed.size(), static_cast<size_t>(kRows));
  for (int k = kShortRows; k < kRows; k += 997) {
    const auto i = static_cast<size_t>(k);
    EXPECT_NEAR(phase[i][0], v(k) / v(0), 1e-9) << k;
    EXPECT_NEAR(phase[i][1], (k - 60000) / 60000.0, 1e-9) << k;
    EXPECT_NEAR(pseudo[i][0], v(k) / v(0), 1e-9) << k;
    EXPECT_NEAR(pseudo[i][1], w(k) / w(0), 1e-9) << k;
    ASSERT_EQ(timed[i].size(), 3u);
    EXPECT_EQ(timed[i][0], 0.25 * k);
    EXPECT_NEAR(timed[i][1], phase[i][0], 1e-9) << k;
    EXPECT_NEAR(timed[i][2], phase[i][1], 1e-9) << k;
  }
}

TEST_F(CliLongCharts, TheSplineRefusesTheCount) {
  const std::string f = write("long.csv", csvOf(kRows));
  const std::string message = "Column v has 100000 numbers: a spline takes at most 1311.\n";
  const std::vector<std::string> commands[] = {{"phase", f, "0", "spline"},
                                               {"pseudo", f, "0", "1", "spline"},
                                               {"five", f, "-", "0", "1", "-", "-", "spline"}};
  for (const auto& args : commands) {
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, message) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
  }
}

}  // namespace
}  // namespace kaldren
