#include "base/error.h"
#include "cli/cli_commands.h"

namespace kaldren::cli {

int runColumn(const Args&, std::ostream&) { throw Error("kaldren-cli column: not built yet"); }
int runLsm(const Args&, std::ostream&) { throw Error("kaldren-cli lsm: not built yet"); }
int runSpline(const Args&, std::ostream&) { throw Error("kaldren-cli spline: not built yet"); }

}  // namespace kaldren::cli
