// The axis labels of a time until the data layer's own timeLabel is built beside it:
// plain seconds. With the time zone reader in the tree this file holds nothing.
#if !__has_include("data/time_zone.h")
#include "data/time_base.h"
#include "numeric/number_format.h"

namespace kaldren {

std::string timeLabel(double seconds, double, const ClockTime&, char decSep) {
  return formatNumber(seconds, decSep) + " s";
}

}  // namespace kaldren
#endif
