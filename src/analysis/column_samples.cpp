#include "analysis/column_samples.h"

namespace kaldren {

std::string leftOutText(const std::string& caption, const std::string& title, size_t used,
                        ColumnEnd end) {
  if (!end.leavesOut() || used == 0) return {};
  const std::string args[] = {title, std::to_string(used),
                              std::to_string(used + static_cast<size_t>(end.valuesBelow)),
                              std::to_string(end.emptyRow)};
  // In one pass, so that a title holding "%2" stays as it is; a translation may place
  // the numbers in any order.
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    const char next = i + 1 < caption.size() ? caption[i + 1] : '\0';
    if (caption[i] == '%' && next >= '1' && next <= '4') {
      out += args[next - '1'];
      ++i;
    } else {
      out += caption[i];
    }
  }
  return out;
}

}  // namespace kaldren
