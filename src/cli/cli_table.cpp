#include "base/error.h"
#include "cli/cli_commands.h"

namespace kaldren::cli {

int runTable(const Args&, std::ostream&) { throw Error("kaldren-cli table: not built yet"); }

}  // namespace kaldren::cli
