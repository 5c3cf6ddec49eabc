// kaldren-cli on a column that ends at an empty cell above more numbers: every command
// that reads a column prints what it drew from and tells on stderr what was left out,
// as the window's pages do, with the status of a good run. A cell that is no number
// names its column and row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_process.h"

namespace kaldren {
namespace {

using testing::CliRun;

class CliLeftOut : public testing::CliProcess {};

TEST_F(CliLeftOut, EveryColumnCommandTellsWhatItLeftOut) {
  const std::string f = write("oil.txt", "Oil temp\n1\n2\n3\n\n5\n6\n7\n8\n");
  const std::string sentence = "Oil temp: 3 of 7 values used; row 4 is empty\n";
  const std::vector<std::vector<std::string>> commands = {
      {"column", f, "0"},
      {"lsm", f, "0", "1"},
      {"spline", f, "0"},
      {"phase", f, "0", "spline"},
      {"pseudo", f, "0", "0", "lsm", "1"},
      {"five", f, "0", "-", "-", "-", "-", "no"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c[0]);
    const CliRun r = run(c);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, "");
    // The pseudo-phase portrait reads the column twice and tells it each time.
    EXPECT_EQ(r.err, c[0] == "pseudo" ? sentence + sentence : sentence);
  }
  // A column that ends where its numbers do prints nothing on stderr.
  const std::string whole = write("whole.txt", "Oil temp\n1\n2\n3\n\n\n");
  const CliRun r = run({"column", whole, "0"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\n2\n3\n");
  EXPECT_EQ(r.err, "");
}

// A logger's export: semicolons, decimal commas, a unit in the title and a NaN.
TEST_F(CliLeftOut, ATextCellNamesItsColumnAndRow) {
  std::string text =
      "Zeit;Abgastemp. T3 [\xC2\xB0"
      "C]\n";
  for (int r = 1; r < 402; ++r) text += std::to_string(r) + ";" + std::to_string(r) + ",5\n";
  text += "402;NaN\n403;7,5\n";
  const std::string f = write("log.csv", text);
  for (const char* command : {"column", "spline"}) {
    const CliRun r = run({command, f, "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "Column \"Abgastemp. T3 [\xC2\xB0"
              "C]\", row 402: 'NaN' is not a valid floating "
              "point value\n");
  }
}

}  // namespace
}  // namespace kaldren
