// kaldren-cli on delimited text longer than a text table holds: read as a long table
// with the command line's time and missing-value options, its faults named by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace kaldren {
namespace {

using testing::CliRun;

class CliLong : public testing::CliProcess {};

constexpr int kRows = 70000;

// "t;U" rows, t in seconds from 100 by 0.25 s, U written with a decimal comma; rows
// 5 and 69990 hold no U.
std::string longText() {
  std::string text = "t;U\n";
  char line[64];
  for (int r = 0; r < kRows; ++r) {
    if (r == 5 || r == 69990)
      std::snprintf(line, sizeof line, "%.2f;\n", 100 + 0.25 * r);
    else
      std::snprintf(line, sizeof line, "%.2f;%d,5\n", 100 + 0.25 * r, r);
    text += line;
  }
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(CliLong, ColumnsReadUnderTheTimeAndMissingOptions) {
  const std::string f = write("long.csv", longText());
  // The default: the column ends at its first missing cell, and says what it left out.
  CliRun r = run({"column", f, "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0.5\n1.5\n2.5\n3.5\n4.5\n");
  EXPECT_EQ(r.err, "U: 5 of 69998 values used; row 6 is empty\n");

  // On the time column, missing cells put on the line between their neighbours.
  r = run({"column", f, "1", "--time", "0", "--missing", "interpolate"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(lines[0], "0\t0.5");
  EXPECT_EQ(lines[5], "1.25\t5.5");
  EXPECT_EQ(lines[kRows - 1], "17499.75\t69999.5");

  r = run({"stats", f, "1", "--time", "0", "--missing", "skip", "--from", "1", "--to", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Rows 4, 6, 7 and 8 (row 5 has no U).
  EXPECT_EQ(r.out.substr(0, 22), "count=4 mean=6.75 rms=");

  r = run({"lsm", f, "0", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(linesOf(r.out).size(), static_cast<size_t>(kRows));

  // A portrait of a long column: every row.
  r = run({"phase", f, "0", "lsm", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(linesOf(r.out).size(), static_cast<size_t>(kRows));
}

TEST_F(CliLong, AFaultFarDownIsNamedByItsLine) {
  std::string text = longText();
  text.replace(text.rfind("69000,5"), 7, "69000x5");
  const std::string f = write("bad.csv", text);
  const CliRun r = run({"stats", f, "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot load \"" + f +
                       "\": column \"U\", line 69002: '69000x5' is not a valid floating point "
                       "value\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace kaldren
