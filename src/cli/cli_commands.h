#pragma once
// Sub-commands of kaldren-cli. Each takes the words after its own name, writes its
// result to `out` and returns the process status; errors are thrown as kaldren::Error
// and reported by main().
#include <ostream>
#include <string>
#include <vector>

namespace kaldren::cli {

using Args = std::vector<std::string>;

int runTable(const Args& args, std::ostream& out);
// "usage: kaldren-cli table FILE [--reader ksdb|...]", the readers' names from their table.
std::string tableUsage();
int runColumn(const Args& args, std::ostream& out);
int runLsm(const Args& args, std::ostream& out);
int runSpline(const Args& args, std::ostream& out);
// The points of a phase or pseudo-phase portrait, as its chart receives them.
int runPhase(const Args& args, std::ostream& out);
int runPseudo(const Args& args, std::ostream& out);
int runFive(const Args& args, std::ostream& out);
// "count=... mean=... rms=... std=... min=... max=... pp=... integral=..." of a column's
// samples between --from and --to (seconds from the first row, both ends included).
int runStats(const Args& args, std::ostream& out);

}  // namespace kaldren::cli
