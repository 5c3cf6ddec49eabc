// kaldren-cli's time options: the time of each sample first, the statistics between two
// times, missing values as chosen, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace kaldren {
namespace {

using testing::CliRun;

// Runs the command line on small files written by each test and checks the status, output and
// error text it gives back. The path from write() goes into the argument list of run(), so the
// file has to exist first. Output whose exact digits matter is compared as text, while statistics
// and fits are parsed into numbers and compared within tolerances. Times count in seconds from the
// first row, and the tests share nothing but the fixture they derive from.
class CliTime : public testing::CliProcess {};

// A 100 ms log across the spring change in Berlin, a date column and a time column.
TEST_F(CliTime, ColumnPrintsEachSamplesTimeFirst) {
  const std::string f = write("log.csv",
                              "Datum;Uhrzeit;U\r\n"
                              "30.03.2025;01:59:59,8;1\r\n"
                              "30.03.2025;01:59:59,9;2\r\n"
                              "30.03.2025;03:00:00,0;3\r\n"
                              "30.03.2025;03:00:00,1;4\r\n");
  // Columns 0 and 1 together give the time, column 2 the values. The clock readings of the second
  // and third rows are 3600.1 s apart, but in Berlin 02:00 to 03:00 is skipped that night, so the
  // true step is 0.1 s like the others.
  const CliRun r = run({"column", f, "2", "--time", "0,1", "--tz", "Europe/Berlin"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Compared as text so that rounding noise shows: 3 * 0.1 in doubles would print as
  // 0.30000000000000004, not 0.3.
  EXPECT_EQ(r.out, "0\t1\n0.1\t2\n0.2\t3\n0.3\t4\n");
  // Without a time option, as ever; with an interval, k times it.
  EXPECT_EQ(run({"column", f, "2"}).out, "1\n2\n3\n4\n");
  EXPECT_EQ(run({"column", f, "2", "--interval=0.001"}).out,
            "0\t1\n0.001\t2\n0.002\t3\n0.003\t4\n");
}

TEST_F(CliTime, MissingValuesAsChosen) {
  // The gap between 1 and 4 is two rows wide and holds an empty cell and a NaN, so interpolation
  // gives 2 and 3. The empty cell at 2 s has no number below it and ends the column in every mode,
  // which is why no expected output has a line for it.
  const std::string f = write("gaps.csv", "t,U\n0,1\n0.5,\n1,NaN\n1.5,4\n2,\n");
  struct Case {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{}, "1\n"},
      {{"--missing", "skip"}, "1\n"},  // without a time, as the default
      {{"--missing", "previous"}, "1\n1\n1\n4\n"},
      {{"--missing", "interpolate"}, "1\n2\n3\n4\n"},
      {{"--missing", "skip", "--time", "0"}, "0\t1\n1.5\t4\n"},
      {{"--missing=interpolate", "--time=0"}, "0\t1\n0.5\t2\n1\t3\n1.5\t4\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"column", f, "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << (c.options.empty() ? "" : c.options[0]);
  }
}

// A 1 V, 5 Hz sine at 1 kHz; the figures from numpy over the same written cells:
//   v = U[(T >= 0.05) & (T <= 0.65)]: v.mean(), sqrt((v*v).mean()), v.std(), np.trapz(v, t).
TEST_F(CliTime, StatsBetweenTwoTimes) {
  std::string text = "t;U\n";
  char line[64];
  for (int k = 0; k <= 1000; ++k) {
    // Cells keep six decimals, so the expected figures must come from these rounded values, not
    // from the exact sine, for a tolerance of 1e-12 to hold.
    std::snprintf(line, sizeof line, "%.3f;%.6f\n", k / 1000.0, std::sin(2 * M_PI * 5 * k / 1000));
    text += line;
  }
  const std::string f = write("sine.csv", text);
  // Both spellings of an option, with a space and with an equals sign, are used in one call.
  const CliRun r = run({"stats", f, "1", "--from", "0.05", "--to=0.65", "--time", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  double mean = 0, rms = 0, std = 0, min = 0, max = 0, pp = 0, integral = 0;
  int count = 0;
  // sscanf returns the number of fields converted. Stopping unless it is 8 keeps the checks below
  // from running on the zeros the variables start with.
  ASSERT_EQ(std::sscanf(r.out.c_str(),
                        "count=%d mean=%lf rms=%lf std=%lf min=%lf max=%lf pp=%lf integral=%lf\n",
                        &count, &mean, &rms, &std, &min, &max, &pp, &integral),
            8)
      << r.out;
  // Both bounds are included: rows 50 to 650 make 601. That is three full periods plus one more
  // sample, and since the window starts and ends on a crest of 1, the mean is 1/601 rather than 0.
  EXPECT_EQ(count, 601);
  EXPECT_NEAR(mean, 0.0016638935108153196, 1e-12);
  EXPECT_NEAR(rms, 0.7076948683234942, 1e-12);
  EXPECT_NEAR(rms, 0.7071, 0.001);
  EXPECT_NEAR(std, 0.7076929122930314, 1e-12);
  // Exact comparison works because the crests are written as 1.000000 and -1.000000.
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, 1);
  EXPECT_EQ(pp, 2);
  EXPECT_NEAR(integral, 5.551115123125783e-17, 1e-12);
  // Without a time a row is half a second: rows 1 to 3 are 0 to 1 s.
  const std::string g = write("few.txt", "U\n1\n2\n4\n8\n");
  // Only 1, 2 and 4 are counted. The std divides by n: sqrt(21/3 - (7/3)^2) = 1.247. The integral
  // is trapezoidal: 0.5 * (1.5 + 3) = 2.25.
  EXPECT_EQ(run({"stats", g, "0", "--to", "1"}).out,
            "count=3 mean=2.3333333333333335 rms=2.6457513110645907 std=1.247219128924647 min=1 "
            "max=4 pp=3 integral=2.25\n");
}

TEST_F(CliTime, RefusalsSayWhy) {
  // Time runs backwards at row 3, which matters only to the cases that get as far as reading
  // column 0 as times.
  const std::string f = write("t.csv", "t;U\n0;1\n0.2;2\n0.1;3\n");
  const std::string g = write("d.csv", "T;U\n2025-03-30 01:59:59;1\n2025-03-30 02:00:00;2\n");
  const std::string h = write("x.csv", "T;U\n2025-03-30 01:00:00;1\nlater;2\n");
  // In the pseudo case, skipping leaves U with samples at 0, 1, 2 and 3 s but V only at 1, 2 and 3
  // s, so the points cannot be paired.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"column", f, "1", "--time"},
       "kaldren-cli: --time takes a column C or two columns DATE,TIME"},
      {{"column", f, "1", "--time", "x"},
       "kaldren-cli: --time takes a column C or two columns DATE,TIME (0-based indices), not 'x'"},
      {{"column", f, "1", "--interval", "0"},
       "kaldren-cli: --interval takes a positive number of seconds, not '0'"},
      {{"column", f, "1", "--missing", "zero"},
       "kaldren-cli: --missing takes end, skip, previous or interpolate, not 'zero'"},
      {{"column", f, "1", "--time", "0", "--interval", "1"},
       "kaldren-cli: --time and --interval exclude each other"},
      {{"column", f, "1", "--tz", "UTC"},
       "kaldren-cli: --tz sets the zone of the local times of --time"},
      {{"column", f, "1", "--time", "0", "--tz", "Mars/Olympus"},
       "Unknown time zone \"Mars/Olympus\": there is no such zone in /usr/share/zoneinfo"},
      {{"column", f, "1", "--time", "0", "--tz", "../../etc/passwd"},
       "\"../../etc/passwd\" is not a time zone name (such as Europe/Berlin)"},
      {{"pseudo", write("apart.csv", "t,U,V\n0,1,\n1,2,5\n2,3,6\n3,4,7\n"), "1", "2", "lsm", "1",
        "--time", "0", "--missing", "skip"},
       "kaldren-cli: pseudo joins U and V point by point, but their samples do not lie at the "
       "same times"},
      {{"column", f, "1", "--time", "0"}, "Column \"t\", row 3: '0.1' is before the time above it"},
      {{"column", g, "1", "--time", "0", "--tz", "Europe/Berlin"},
       "Column \"T\", row 2: '2025-03-30 02:00:00' does not exist in the time zone Europe/Berlin "
       "(the clocks skip it)"},
      {{"column", h, "1", "--time", "0", "--tz", "UTC"},
       "Column \"T\", row 2: 'later' is not a time"},
      {{"stats", f, "1", "--from", "soon"},
       "kaldren-cli: --from takes seconds from the first row, not 'soon'"},
      {{"five", write("five.txt", "U\n1\n"), "0", "-", "-", "-", "-", "no", "--time", "0",
        "--missing", "skip"},
       "kaldren-cli: five prints its charts row by row: with a time it takes no --missing skip"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.err;
    // A refusal must come before any output, so that no partial result reaches a pipe.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err + "\n");
  }
}

TEST_F(CliTime, FivePrintsTheRowsTimeFirst) {
  // The file gives the column count, then the row count with the title row included, then the
  // cells column by column.
  const std::string f = write("five.ksdb", "3\n4\nt\n0\n0.5\n1\nU\n1\n2\n3\nV\n4\n6\n8\n");
  const CliRun r = run({"five", f, "1", "2", "-", "-", "-", "no", "--time", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  const CliRun plain = run({"five", f, "1", "2", "-", "-", "-", "no"});
  std::string expected;
  const char* times[] = {"0\t", "0.5\t", "1\t"};
  size_t at = 0;
  for (const char* t : times) {
    // The + 1 keeps the newline in the slice, so each expected line is the plain line with only
    // its time put in front.
    const size_t end = plain.out.find('\n', at) + 1;
    expected += t + plain.out.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(r.out, expected);
}

// The lines of a command's output as numbers, tab-separated (empty fields passed over).
std::vector<std::vector<double>> numbersOf(const std::string& out) {
  std::vector<std::vector<double>> lines;
  size_t at = 0;
  while (at < out.size()) {
    // Relies on the last line ending with a newline too: at then lands on out.size() and the loop
    // stops.
    const size_t end = out.find('\n', at);
    std::vector<double> line;
    for (size_t from = at; from < end;) {
      // The search may find no tab, or one in a later line; the minimum holds the field to this
      // line. Since empty fields add nothing, "1\t\t2" gives two numbers and later positions shift
      // down.
      const size_t tab = std::min(out.find('\t', from), end);
      if (tab > from)
        line.push_back(std::stod(out.substr(from, tab - from)));  // a chart left empty
      from = tab + 1;
    }
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Fits over uneven times, each line after its time; the numbers from numpy and scipy on
// the same cells: Polynomial.fit(t, U, 2) and its deriv(), CubicSpline(t, U,
// bc_type='natural') at 0.05 s and its first derivative there.
TEST_F(CliTime, FitsAndPortraitsRunOverTheSamplesTimes) {
  const std::string f =
      write("uneven.csv", "t;U;V\r\n0;1;2\r\n0,1;3;1\r\n0,3;2;5\r\n0,6;5;3\r\n1;4;4\r\n");
  const std::vector<std::string> time = {"--time", "0", "--decimal", "comma"};
  // Takes the arguments by value, so the shared time options are appended to a copy for each call.
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), time.begin(), time.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return numbersOf(r.out);
  };
  const double t[] = {0, 0.1, 0.3, 0.6, 1};
  const double values[] = {1.282051282051281, 2.0419580419580416, 3.247086247086248,
                           4.2680652680652695, 4.160839160839163};
  const double slopes[] = {8.12354312354313, 7.074592074592081, 4.976689976689981,
                           1.8298368298368322, -2.365967365967367};
  const auto lsm = with({"lsm", f, "1", "2"});
  ASSERT_EQ(lsm.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    ASSERT_EQ(lsm[k].size(), 3u);
    EXPECT_EQ(lsm[k][0], t[k]);
    // The tolerances are relative ones scaled by the largest sample, 5, and below by about the
    // largest slope, 8.2.
    EXPECT_NEAR(lsm[k][1], values[k], 1e-9 * 5);
    EXPECT_NEAR(lsm[k][2], slopes[k], 1e-9 * 8.2);
  }
  // 50 points an interval, point 50 i - 1 on sample i.
  const auto spline = with({"spline", f, "1"});
  ASSERT_EQ(spline.size(), 200u);
  // Four intervals give 200 points, and sample 0 itself is not among them. Point 24 is the 25th of
  // 50 in the first interval, halfway to 0.1 s.
  EXPECT_DOUBLE_EQ(spline[24][0], 0.05);
  EXPECT_NEAR(spline[24][1], 2.1936643835616443, 1e-12);
  EXPECT_NEAR(spline[24][2], 21.291095890410958, 1e-11);
  EXPECT_EQ(spline[49][0], 0.1);
  EXPECT_EQ(spline[199][0], 1);
  EXPECT_NEAR(spline[199][1], 4, 1e-12);
  // The portraits' points after their times.
  const auto phase = with({"phase", f, "1", "lsm", "2"});
  ASSERT_EQ(phase.size(), 5u);
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(phase[k][0], t[k]);
  EXPECT_EQ(with({"phase", f, "1", "spline"}).size(), 200u);
  const auto pseudo = with({"pseudo", f, "1", "2", "lsm", "2"});
  ASSERT_EQ(pseudo.size(), 5u);
  EXPECT_EQ(pseudo[3][0], 0.6);
  // Five charts smoothed: each line after its time.
  const std::string g =
      write("uneven.ksdb", "3\n5\nt\n0\n0.1\n0.3\n0.6\n1\nU\n1\n3\n2\n5\n4\nV\n2\n1\n5\n3\n4\n");
  // Called without the helper because this file writes decimal points, while the helper adds the
  // comma option. The cells are otherwise those of the file above.
  const CliRun five = run({"five", g, "1", "2", "-", "-", "-", "spline", "--time", "0"});
  EXPECT_EQ(five.status, 0) << five.err;
  const auto lines = numbersOf(five.out);
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines[49][0], 0.1);
  EXPECT_EQ(lines[199][0], 1);
}

// A steady rate fits as the rows do, the slopes per second.
TEST_F(CliTime, ASteadyRateFitsAsTheRowsPerSecond) {
  const std::string f = write("steady.txt", "U\n1\n3\n2\n5\n4\n6\n");
  const auto rows = numbersOf(run({"lsm", f, "0", "3"}).out);
  const auto timed = numbersOf(run({"lsm", f, "0", "3", "--interval", "0.25"}).out);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(timed.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    // Multiples of 0.25 are exact in binary, so equality is fair here.
    EXPECT_EQ(timed[k][0], 0.25 * static_cast<double>(k));
    // The timed lines have the time in front, so their value and slope sit one place further right
    // than in the untimed ones. One row is 0.25 s, so a slope of 1 per row becomes 4 per second.
    EXPECT_EQ(timed[k][1], rows[k][0]);
    EXPECT_DOUBLE_EQ(timed[k][2], rows[k][1] / 0.25);
  }
}

}  // namespace
}  // namespace kaldren
