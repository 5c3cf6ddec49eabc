// kaldren-cli: the program's readers and numeric core for batch use and scripted checks.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "cli/cli_columns.h"
#include "cli/cli_commands.h"
#include "cli/cli_time_options.h"
#include "data/readers.h"

namespace {

// Joins the usage texts of the table command and the time options, so a change to either shows
// here too. --help sends it to standard output, a missing or unknown command to standard error.
std::string usage() {
  return kaldren::cli::tableUsage() +
         "\n"
         "       kaldren-cli column FILE C [TIME]\n"
         "       kaldren-cli lsm FILE C M\n"
         "       kaldren-cli spline FILE C\n"
         "       kaldren-cli phase FILE C lsm M|spline\n"
         "       kaldren-cli pseudo FILE CX CY lsm M|spline\n"
         "       kaldren-cli five FILE C1 C2 C3 C4 C5 no|lsm M|spline [TIME]   (- for a chart "
         "left empty)\n"
         "       kaldren-cli stats FILE C [--from T1] [--to T2] [TIME]\n"
         "       kaldren-cli --help\n"
         "C, CX, CY are 0-based column indices; M is the LSM degree, 1 to 10.\n"
         "TIME is " +
         kaldren::cli::timeOptionsUsage() +
         ":\n"
         "the time of the rows (a column of seconds or of dates and times, a date column and\n"
         "a time column joined, or a sample interval; local times read in ZONE, by default\n"
         "the machine's) and what empty, NaN, NA and - cells inside a column mean. With a\n"
         "time, column and five print each row's seconds from the first row first; stats\n"
         "takes T1 and T2 in them (0.5 s a row without one). Every column command takes\n"
         "--missing; lsm, spline, phase and pseudo take no --time or --interval.\n"
         "Delimited text (" +
         kaldren::extensionList(
             [](const kaldren::Reader& r) { return r.kind == kaldren::FileKind::Csv; }) +
         ") is read with the settings it suggests; every\n"
         "command but five also takes --delimiter comma|semicolon|tab and --decimal\n"
         "point|comma, which set those as the CSV preview does (the rest is detected).\n"
         "Delimited text of more rows than a text table holds is read as a long table (by\n"
         "five too): lsm, phase, pseudo and five fit every row and print every point.\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kaldren::cli;
  // Has to come before the first output. From here the C++ streams may buffer apart from C stdio,
  // so printf mixed in could come out in another order.
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    std::cerr << usage();
    return 1;
  }
  const std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h") {
    std::cout << usage();
    // Flushed before the state is tested: a failed write, on a full disk say, may show only when
    // the buffer goes out, and the exit code would miss it.
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  // With the command alone, argc is 2 and the range is empty.
  Args args(argv + 2, argv + argc);
  try {
    // five reads the program's own text formats only.
    if (cmd != "five") chooseCsvSettings(takeCsvOptions(args));
    // Both option steps run before the command, which then finds its words without those options
    // and the settings already chosen. For table the time options stay in `args`, so runTable
    // answers --tz with its usage error.
    if (cmd != "table") chooseTiming(takeTimeOptions(args));
    if (cmd == "table") return runTable(args, std::cout);
    if (cmd == "column") return runColumn(args, std::cout);
    if (cmd == "lsm") return runLsm(args, std::cout);
    if (cmd == "spline") return runSpline(args, std::cout);
    if (cmd == "phase") return runPhase(args, std::cout);
    if (cmd == "pseudo") return runPseudo(args, std::cout);
    if (cmd == "five") return runFive(args, std::cout);
    if (cmd == "stats") return runStats(args, std::cout);
    // Reached only once the options have been read: an unknown command with "--interval 0" reports
    // the interval, not the command.
    std::cerr << "kaldren-cli: unknown command '" << cmd << "'\n" << usage();
    return 1;
  } catch (const std::exception& e) {
    // Sends out the rows printed before the failure, so that they come ahead of the message where
    // both streams share a terminal. Output may thus be partial, and exit code 1 is what tells a
    // script so.
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return 1;
  }
}
