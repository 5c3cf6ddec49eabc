#pragma once
// The time options of kaldren-cli's column commands: what the "Time…" dialog and the
// missing-value choice set in the window.
#include <string>

#include "cli/cli_commands.h"
#include "data/time_base.h"

namespace kaldren::cli {

// "--time C", "--time DATE,TIME", "--interval SECONDS", "--tz ZONE" and
// "--missing end|skip|previous|interpolate" (also "--name=WORD"), wherever they stand in a
// command's words, taken out of them. Throws Error for a word these options do not take,
// for --time with --interval, for --tz without --time, and for a zone that is no zone.
TableTiming takeTimeOptions(Args& args);
// "[--time C | --time DATE,TIME | --interval SECONDS] [--tz ZONE] [--missing ...]".
std::string timeOptionsUsage();
// What the command line chose, for the columns read after it (main sets it once).
void chooseTiming(const TableTiming& timing);
const TableTiming& chosenTiming();

}  // namespace kaldren::cli
