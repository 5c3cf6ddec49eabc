// kaldren-cli column, lsm and spline, run as a user's script runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "numeric/tarray.h"

namespace kaldren {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// Adds one helper to the shared fixture: a column of doubles goes to disk in a form that reads
// back as the very same doubles, so a test can fit the same samples in-process and compare with
// the program's output bit for bit.
class CliNumeric : public testing::CliProcess {
 protected:
  // A .txt column titled `title` holding `values` written with 17 digits.
  std::string writeColumn(const std::string& name, const std::string& title, const TArray& values) {
    // The title takes row 0, so values[0] stands on the second line of the file.
    std::string text = title + "\n";
    char buf[64];
    for (double v : values) {
      // Seventeen significant digits identify a double uniquely; with fewer, the program would fit
      // slightly different samples and the exact comparisons below would fail. to_chars ignores
      // the locale and writes no terminating null, which is why the text is appended up to r.ptr.
      const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
      text.append(buf, r.ptr);
      text += '\n';
    }
    return write(name, text);
  }
};

// Deterministic samples, the same on each call: a sine with a period of about 107 samples, a slow
// rise and a jagged term between 0 and 0.6. The jags keep a low-degree fit from passing through
// the points, so values and slopes carry full-length digits.
TArray wavySamples(size_t n) {
  TArray y(n);
  for (size_t k = 0; k < n; ++k) {
    const double x = static_cast<double>(k);
    // At k = 1 the last term is 7919 % 13 = 2, times 0.05, which adds 0.1.
    y[k] = 40 + 3 * std::sin(x / 17) + 0.01 * x + ((k * 7919) % 13) * 0.05;
  }
  return y;
}

TEST_F(CliNumeric, ColumnPrintsTheShortestTextOfEachSample) {
  // The last two numbers are spelt otherwise than the program prints them: -3.5e-7 must come out
  // as -3.5e-07 and 1E20 as 1e+20, which shows that the cell was parsed and written anew, not
  // copied.
  const std::string f = write("u.txt", "U\n0.1\n2\n-3.5e-7\n1E20\n\n9\n");
  const CliRun r = run({"column", f, "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0.1\n2\n-3.5e-07\n1e+20\n");
  // The empty cell ends the column; the 9 below it is left out, and said so.
  EXPECT_EQ(r.err, "U: 4 of 5 values used; row 5 is empty\n");
}

TEST_F(CliNumeric, ColumnOfATextDatabaseByIndex) {
  // The first two lines state 2 columns and 4 rows, the title row counted; the columns then follow
  // one below the other. Index 1 is therefore the block that starts at the title I.
  const std::string f = write("t.ksdb", "2\n4\nTime\n0\n1\n2\nI\n8\n9\n10\n");
  const CliRun r = run({"column", f, "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "8\n9\n10\n");
}

TEST_F(CliNumeric, ColumnOfDelimitedTextWithDecimalCommas) {
  // The semicolon parts the fields and leaves the comma to be the decimal sign; the output has a
  // point whatever the file used. The \r\n line ends must not stick to the last number.
  const std::string f = write("m.csv", "Time;U\r\n0;1,5\r\n1;-2,25\r\n");
  const CliRun r = run({"column", f, "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1.5\n-2.25\n");
}

// The printed digits give back the very doubles the library computes.
TEST_F(CliNumeric, LsmPrintsTheLibrarysFitExactly) {
  const TArray y = wavySamples(700);
  const std::string f = writeColumn("w.txt", "U", y);
  // The lowest and the highest degree the command takes, and one between them.
  for (int m : {1, 7, 10}) {
    const CliRun r = run({"lsm", f, "0", std::to_string(m)});
    ASSERT_EQ(r.status, 0) << r.err;
    // Declared inside the loop because parsePairs appends: vectors kept from the previous degree
    // would hold 1400 numbers after the second run.
    TArray values, derivs;
    ASSERT_TRUE(testing::parsePairs(r.out, values, derivs)) << r.out;
    const LsmFit fit = mnk(y, static_cast<uint16_t>(y.size()), static_cast<uint8_t>(m), "U");
    // Plain equality, not a tolerance: the samples went out with 17 digits and the printed numbers
    // are read back exactly, so a difference in the last bit is a real one.
    EXPECT_EQ(values, fit.values) << m;
    EXPECT_EQ(derivs, fit.derivs) << m;
  }
}

TEST_F(CliNumeric, SplinePrintsTheLibrarysCurveExactly) {
  // 1311 samples is the most a spline takes. They leave 1310 intervals of 50 points each, the
  // 65500 points expected below, which still fit the 16-bit counts used here.
  const TArray y = wavySamples(1311);
  const std::string f = writeColumn("w.txt", "U", y);
  const CliRun r = run({"spline", f, "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  TArray values, derivs;
  ASSERT_TRUE(testing::parsePairs(r.out, values, derivs)) << r.out;
  const SplineFit fit = spline(y, static_cast<uint16_t>(y.size()), "U");
  ASSERT_EQ(values.size(), 65500u);
  EXPECT_EQ(values, fit.values);
  EXPECT_EQ(derivs, fit.derivs);
}

TEST_F(CliNumeric, SplineOfThreeSamples) {
  // Three samples are the fewest a spline takes. Two intervals of 50 points give 100, and each
  // interval's points end on its right-hand sample: index 49 is the sample 5 and index 99 the
  // sample 2. The slope at the middle sample is (2 - 1) / 2 = 0.5, as a natural cubic spline has
  // it.
  const std::string f = write("s.txt", "U\n1\n5\n2\n");
  const CliRun r = run({"spline", f, "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  TArray values, derivs;
  ASSERT_TRUE(testing::parsePairs(r.out, values, derivs)) << r.out;
  ASSERT_EQ(values.size(), 100u);
  EXPECT_EQ(values[49], 5);
  EXPECT_DOUBLE_EQ(derivs[49], 0.5);
  EXPECT_EQ(values[99], 2);
}

TEST_F(CliNumeric, LineThroughTwoSamples) {
  // Two numbers are just enough for degree 1, so the line passes through both, with a slope of 4 -
  // 1 = 3 per row. The fit may round, hence the comparison within a few units in the last place.
  const std::string f = write("l.txt", "U\n1\n4\n");
  const CliRun r = run({"lsm", f, "0", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  TArray values, derivs;
  ASSERT_TRUE(testing::parsePairs(r.out, values, derivs)) << r.out;
  ASSERT_EQ(values.size(), 2u);
  EXPECT_DOUBLE_EQ(values[0], 1);
  EXPECT_DOUBLE_EQ(values[1], 4);
  EXPECT_DOUBLE_EQ(derivs[0], 3);
  EXPECT_DOUBLE_EQ(derivs[1], 3);
}

// One failing command. The name becomes part of the test's name, so it must be unique in the list
// and hold only letters, digits and underscores; the message is given without its final newline.
struct BadCase {
  const char* name;
  std::string file;               // contents of in.txt ("" for none: the file is then named only)
  std::vector<std::string> args;  // "@" stands for the file's path
  std::string message;
};

// Joins the fixture's files and runs with one BadCase per test, so each case gets a fresh folder
// of its own.
class CliNumericBad : public CliNumeric, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliNumericBad, FailsWithTheProgramsMessage) {
  const BadCase& c = GetParam();
  // A case without contents gets a path in the fresh folder at which nothing was written.
  const std::string f = c.file.empty() ? (dir_ / "missing.txt").string() : write("in.txt", c.file);
  std::vector<std::string> args;
  // Only a word that is exactly "@" is replaced, since the path is not known until the folder
  // exists.
  for (const auto& a : c.args) args.push_back(a == "@" ? f : a);
  const CliRun r = run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // The whole of standard error is compared, so an extra warning fails the case as much as a wrong
  // message does.
  EXPECT_EQ(r.err, c.message + "\n");
}

// Small numbers that repeat from 0 to 96, so that nothing but their count can be the reason for a
// refusal.
std::string manyNumbers(size_t n) {
  std::string text = "U\n";
  for (size_t k = 0; k < n; ++k) text += std::to_string(k % 97) + "\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliNumericBad,
    ::testing::Values(
        BadCase{"OneNumberLsm",
                "U\n3\n",
                {"lsm", "@", "0", "1"},
                "Column U has 1 number: too few for an LSM of degree 1, which needs at least 2."},
        BadCase{"TwoNumbersDegreeSeven",
                "U\n3\n4\n",
                {"lsm", "@", "0", "7"},
                "Column U has 2 numbers: too few for an LSM of degree 7, which needs at least 8."},
        BadCase{"TwoNumbersSpline",
                "U\n3\n4\n",
                {"spline", "@", "0"},
                "Column U has 2 numbers: a spline needs at least 3."},
        BadCase{"OneNumberSpline",
                "U\n3\n",
                {"spline", "@", "0"},
                "Column U has 1 number: a spline needs at least 3."},
        BadCase{"LongColumnSpline",
                manyNumbers(65535),
                {"spline", "@", "0"},
                "Column U has 65535 numbers: a spline takes at most 1311."},
        BadCase{"JustOverTheSplineLimit",
                manyNumbers(1312),
                {"spline", "@", "0"},
                "Column U has 1312 numbers: a spline takes at most 1311."},
        BadCase{
            "NoNumberColumn", "U\n\n5\n", {"column", "@", "0"}, "There is no number in column!"},
        BadCase{"NoNumberLsm", "U\n", {"lsm", "@", "0", "3"}, "There is no number in column!"},
        BadCase{"NoNumberSpline", "U\n  \n", {"spline", "@", "0"}, "There is no number in column!"},
        BadCase{"ColumnBeyondTheTable",
                "U\n1\n2\n",
                {"column", "@", "1"},
                "There is no number in column!"},
        BadCase{
            "NegativeColumn", "U\n1\n2\n", {"column", "@", "-1"}, "There is no number in column!"},
        BadCase{"TextCell",
                "U\n1\nabc\n",
                {"lsm", "@", "0", "1"},
                "Column \"U\", row 2: 'abc' is not a valid floating point value"},
        BadCase{"CellQuotedAsWritten",
                "U\n1\n1,000.5\n",
                {"column", "@", "0"},
                "Column \"U\", row 2: '1,000.5' is not a valid floating point value"},
        BadCase{"SplineSlopeBeyondTheRange",
                "Huge-L\n-1.7e308\n1.7e308\n-1.7e308\n1.7e308\n",
                {"spline", "@", "0"},
                "Column Huge-L: the spline gives derivatives beyond the range of floating point "
                "values (about 1.8E308); no curve is drawn."},
        BadCase{"DegreeZero",
                "U\n1\n2\n3\n",
                {"lsm", "@", "0", "0"},
                "An LSM degree must lie between 1 and 10, not 0."},
        BadCase{"DegreeEleven",
                "U\n1\n2\n3\n",
                {"lsm", "@", "0", "11"},
                "An LSM degree must lie between 1 and 10, not 11."},
        BadCase{"DegreeNotANumber",
                "U\n1\n2\n3\n",
                {"lsm", "@", "0", "x"},
                "'x' is not a valid integer value"},
        BadCase{"ColumnNotANumber",
                "U\n1\n2\n3\n",
                {"spline", "@", "first"},
                "'first' is not a valid integer value"},
        BadCase{"LsmWithoutDegree",
                "U\n1\n2\n3\n",
                {"lsm", "@", "0"},
                "usage: kaldren-cli lsm FILE C M"},
        BadCase{"SplineExtraWord",
                "U\n1\n2\n3\n",
                {"spline", "@", "0", "1"},
                "usage: kaldren-cli spline FILE C"},
        BadCase{
            "ColumnWithoutIndex", "U\n1\n", {"column", "@"}, "usage: kaldren-cli column FILE C"}),
    [](const auto& i) { return i.param.name; });

TEST_F(CliNumeric, MessagesNameTheColumnTitle) {
  // The title holds a blank and belongs to column 1, so the message must take it whole and from
  // the column asked for, not from the first.
  const std::string f = write("t.ksdb", "2\n3\nTime\n0\n1\nCurrent I\n8\n9\n");
  const CliRun r = run({"lsm", f, "1", "4"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "Column Current I has 2 numbers: too few for an LSM of degree 4, which needs at least 5.\n");
}

// The line through numbers near the top of the double range, not -nan.
TEST_F(CliNumeric, LsmNearTheTopOfTheRange) {
  // The three numbers add up to 4.2e308, which no double can hold, so a plain sum would already be
  // infinite.
  const std::string f = write("huge.txt", "Huge-L\n1e308\n1.5e308\n1.7e308\n");
  const CliRun r = run({"lsm", f, "0", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  TArray values, derivs;
  ASSERT_TRUE(testing::parsePairs(r.out, values, derivs)) << r.out;
  ASSERT_EQ(values.size(), 3u);
  // The mean is 1.4e308 and the slope (1.7e308 - 1e308) / 2 = 0.35e308, which puts the line at
  // 1.4e308 in the middle and 0.35e308 below and above it at the ends.
  const double expected[] = {1.05e308, 1.4e308, 1.75e308};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(values[k], expected[k]) << k;
    EXPECT_DOUBLE_EQ(derivs[k], 0.35e308) << k;
  }
}

TEST_F(CliNumeric, MissingFileIsReported) {
  const CliRun r = run({"spline", (dir_ / "none.txt").string(), "0"});
  EXPECT_EQ(r.status, 1);
  // Only the file's name is looked for, so the rest of the wording is left open here.
  EXPECT_NE(r.err.find("none.txt"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kaldren
