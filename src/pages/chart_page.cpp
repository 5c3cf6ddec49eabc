#include "pages/chart_page.h"

namespace kaldren {

void ChartPage::captionFrom(const std::vector<std::string>& lines, Caption caption,
                            model::Control& c) {
  if (const size_t line = lineOf(caption); line < lines.size()) c.setCaption(lines[line]);
}

void clearCurve(model::LineSeries& series) {
  series.clear();
  series.setTitle(" ");
}

}  // namespace kaldren
