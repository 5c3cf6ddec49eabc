// kaldren-cli phase and pseudo: the points the portrait pages draw, exactly, and how the
// commands fail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/portrait.h"
#include "cli/cli_process.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"

namespace kaldren {
namespace {

using testing::CliRun;
using testing::parsePairs;

// Cell k of a test column, as written to the file.
std::string cell(int k, double phase) {
  // std::to_string keeps six decimals, so this text, and not the formula, defines the sample. At k
  // = 0 and phase 0 it is "20.000000".
  return std::to_string(20 + 5 * std::sin(k / 6.0 + phase) + (k % 7) * 0.1);
}

// Each cell ends with a newline, the last one too, so that two columns can be joined into the body
// of a text database.
std::string column(const std::string& title, int n, double phase) {
  std::string text = title + "\n";
  for (int k = 0; k < n; ++k) {
    text += cell(k, phase);
    text += '\n';
  }
  return text;
}

using CliPortrait = testing::CliProcess;

TEST_F(CliPortrait, PhasePointsAreTheFitScaledByItsLargestMagnitudes) {
  const std::string f = write("t.txt", column("T", 60, 0));
  TArray samples;
  // The samples are read back from the cell text. Taken from the unrounded formula they would
  // differ from the file's beyond the sixth decimal, and the exact comparisons below would fail.
  for (int k = 0; k < 60; ++k) samples.push_back(std::stod(cell(k, 0)));
  struct Case {
    std::vector<std::string> args;
    bool spline;
  };
  const Case cases[] = {{{"phase", f, "0", "lsm", "5"}, false},
                        {{"phase", f, "0", "spline"}, true}};
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<double> xs, ys;
    ASSERT_TRUE(parsePairs(r.out, xs, ys));
    TArray values, derivs;
    double va = 0, da = 0;
    // The two fits have different types but the same four results, copied out here so that one
    // loop can check both.
    if (c.spline) {
      const SplineFit fit = spline(samples, 60, "T");
      values = fit.values, derivs = fit.derivs, va = fit.valueAbsMax, da = fit.derivAbsMax;
    } else {
      const LsmFit fit = mnk(samples, 60, 5, "T");
      values = fit.values, derivs = fit.derivs, va = fit.valueAbsMax, da = fit.derivAbsMax;
    }
    // An LSM gives one point per sample, a spline 50 for each of the 59 intervals between 60
    // samples, 2950 in all.
    ASSERT_EQ(xs.size(), c.spline ? 50u * 59 : 60u);
    for (size_t k = 0; k < xs.size(); ++k) {
      // Equality holds only while the program does this same single division; multiplying by a
      // reciprocal could change the last bit.
      ASSERT_EQ(xs[k], values[k] / va) << k;
      ASSERT_EQ(ys[k], derivs[k] / da) << k;
    }
  }
}

// Both columns smoothed the same way; the shorter one decides how many points there are.
TEST_F(CliPortrait, PseudoPointsFollowTheShorterColumn) {
  // The stated 41 rows are the title and the 40 numbers of Y. X has only 30, and the title Y ends
  // it.
  const std::string f = write("t.ksdb", "2\n41\n" + column("X", 30, 0) + column("Y", 40, 1));
  struct Case {
    std::vector<std::string> args;
    size_t points;
  };
  // Swapping the columns must not change the count, since the shorter one rules on either axis. A
  // spline over 30 samples has 29 intervals and so 1450 points; Y against itself has 39 and 1950.
  const Case cases[] = {
      {{"pseudo", f, "0", "1", "lsm", "3"}, 30},
      {{"pseudo", f, "1", "0", "lsm", "3"}, 30},
      {{"pseudo", f, "0", "1", "spline"}, 50 * 29},
      {{"pseudo", f, "1", "1", "spline"}, 50 * 39},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<double> xs, ys;
    ASSERT_TRUE(parsePairs(r.out, xs, ys));
    EXPECT_EQ(xs.size(), c.points) << c.args[2] << c.args[3] << c.args[4];
    for (size_t k = 0; k < xs.size(); ++k) {
      // Dividing by the largest magnitude cannot give more than 1 in size, even with rounding, so
      // no tolerance is needed.
      ASSERT_LE(std::fabs(xs[k]), 1.0);
      ASSERT_LE(std::fabs(ys[k]), 1.0);
    }
    // Words 2 and 3 of the command are CX and CY.
    if (c.args[2] == c.args[3]) {
      EXPECT_EQ(xs, ys);  // one column twice: the diagonal
    }
  }
}

// The unnamed namespace keeps this type apart from the BadCase of the numeric tests, which has the
// same name; without it the two would clash in one program. The name ends up in the test's name,
// so it must be unique and free of blanks and punctuation.
struct BadCase {
  const char* name;
  std::string file;
  std::vector<std::string> args;  // "@" stands for the file's path
  std::string message;
};

// One test, and so one fresh folder, for each BadCase.
class CliPortraitBad : public testing::CliProcess, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliPortraitBad, FailsWithThePagesMessage) {
  const BadCase& c = GetParam();
  const std::string f = write("in.txt", c.file);
  std::vector<std::string> args;
  // The path is put in here because the folder is made only when the test starts.
  for (const auto& a : c.args) args.push_back(a == "@" ? f : a);
  const CliRun r = run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // Standard error must hold the message and nothing else.
  EXPECT_EQ(r.err, c.message + "\n");
}

// Numbers the reader takes, whose fits leave the range of numbers.
const std::string kHuge =
    "T\n1.7e308\n-1.6e308\n1.7e308\n-1.6e308\n1.7e308\n-1.6e308\n1.7e308\n-1.6e308\n1.7e308\n"
    "-1.6e308\n1.7e308\n-1.6e308\n";
// Expected wherever the words after the column do not form a smoothing: none, lsm without its
// degree, an unknown word, or one too many. The file of these cases has a single number, too few
// for a spline, and still the usage line comes, so the words are checked before the data.
const std::string kPhaseUsage = "usage: kaldren-cli phase FILE C lsm M|spline";
// With one column left out, lsm stands where CY belongs; the usage line is expected, not a
// complaint that lsm is no integer.
const std::string kPseudoUsage = "usage: kaldren-cli pseudo FILE CX CY lsm M|spline";

// Some cases fix which fault is named first: degree 11 on two numbers is refused for its range,
// not for the missing numbers. The huge column has 12 numbers, enough for degree 7, but its
// neighbours lie 3.3e308 apart, so it is the derivatives that leave the range of a double. A
// column index that is no integer gets its own message once the number of words is right.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliPortraitBad,
    ::testing::Values(
        BadCase{
            "NoNumbers", "U\n", {"phase", "@", "0", "lsm", "3"}, "There is no number in column!"},
        BadCase{"TextCell",
                "U\n1\nabc\n",
                {"phase", "@", "0", "spline"},
                "Column \"U\", row 2: 'abc' is not a valid floating point value"},
        BadCase{"TwoNumbersSpline",
                "U\n3\n4\n",
                {"phase", "@", "0", "spline"},
                "Column U has 2 numbers: a spline needs at least 3."},
        BadCase{"OneNumberPseudoSpline",
                "U\n3\n",
                {"pseudo", "@", "0", "0", "spline"},
                "Column U has 1 number: a spline needs at least 3."},
        BadCase{"DegreeTooHigh",
                "U\n3\n4\n",
                {"phase", "@", "0", "lsm", "7"},
                "Column U has 2 numbers: too few for an LSM of degree 7, which needs at least 8."},
        BadCase{"DegreeOutOfRange",
                "U\n3\n4\n",
                {"pseudo", "@", "0", "0", "lsm", "11"},
                "An LSM degree must lie between 1 and 10, not 11."},
        BadCase{"HugeValuesLsm",
                kHuge,
                {"phase", "@", "0", "lsm", "7"},
                "Column T: the LSM of degree 7 gives derivatives beyond the range of floating "
                "point values (about 1.8E308); no curve is drawn."},
        BadCase{"HugeValuesSpline",
                kHuge,
                {"pseudo", "@", "0", "0", "spline"},
                "Column T: the spline gives derivatives beyond the range of floating point values "
                "(about 1.8E308); no curve is drawn."},
        BadCase{"PseudoColumnBeyondTheTable",
                "U\n1\n2\n3\n",
                {"pseudo", "@", "0", "1", "lsm", "1"},
                "There is no number in column!"},
        BadCase{"PhaseWithoutSmoothing", "U\n1\n", {"phase", "@", "0"}, kPhaseUsage},
        BadCase{"PhaseLsmWithoutDegree", "U\n1\n", {"phase", "@", "0", "lsm"}, kPhaseUsage},
        BadCase{"PhaseUnknownSmoothing", "U\n1\n", {"phase", "@", "0", "no"}, kPhaseUsage},
        BadCase{"PhaseSplineExtraWord", "U\n1\n", {"phase", "@", "0", "spline", "3"}, kPhaseUsage},
        BadCase{"PseudoOneColumn", "U\n1\n", {"pseudo", "@", "0", "lsm", "3"}, kPseudoUsage},
        BadCase{"PseudoColumnNotANumber",
                "U\n1\n",
                {"pseudo", "@", "0", "x", "spline"},
                "'x' is not a valid integer value"}),
    [](const auto& test) { return test.param.name; });

TEST_F(CliPortrait, HelpListsThePortraitCommands) {
  const CliRun r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  // Searched for, not compared with the whole text, so other commands can join the help without
  // touching this test.
  EXPECT_NE(r.out.find("kaldren-cli phase FILE C lsm M|spline"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kaldren-cli pseudo FILE CX CY lsm M|spline"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace kaldren
