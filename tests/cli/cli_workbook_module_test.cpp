// Workbooks are read by a module loaded from beside the program on first use: a program
// without it beside it still reads every other file and refuses a workbook with a
// message that names what is missing.
#include <filesystem>

#include "cli_process.h"

namespace kaldren::testing {
namespace {

class WorkbookModule : public CliProcess {};

TEST_F(WorkbookModule, AProgramWithoutItReadsOtherFilesAndSaysWhyAWorkbookIsNot) {
  namespace fs = std::filesystem;
  const fs::path alone = dir_ / "kaldren-cli";
  fs::copy_file(fs::path(KALDREN_BINARY_DIR) / "kaldren-cli", alone);
  ASSERT_FALSE(fs::exists(dir_ / "libkaldren_workbooks.so"));

  const CliRun text = runProgram(alone.string(), {"table", write("v.txt", "U\n1\n2\n")});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "1\t3\nU\n1\n2\n");

  for (const char* name : {"lo_values.xlsx", "lo_values.xls"}) {
    const std::string book = KALDREN_SOURCE_DIR "/tests/data/fixtures/excel/" + std::string(name);
    const CliRun read = runProgram(alone.string(), {"table", book});
    EXPECT_EQ(read.status, 1) << name;
    EXPECT_NE(
        read.err.find("Cannot load \"" + book + "\": the workbook reader could not be loaded ("),
        std::string::npos)
        << read.err;
    EXPECT_NE(read.err.find("libkaldren_workbooks.so"), std::string::npos) << read.err;
    EXPECT_EQ(read.out, "");
  }

  // Beside the program, the module reads the same workbooks.
  const CliRun read =
      run({"table", KALDREN_SOURCE_DIR "/tests/data/fixtures/excel/lo_values.xlsx"});
  EXPECT_EQ(read.status, 0) << read.err;
}

}  // namespace
}  // namespace kaldren::testing
