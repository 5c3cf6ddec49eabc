/*
 * Leaves a caption alone when its line is absent, and gives an emptied curve a one-space title.
 */
#include "pages/chart_page.h"

namespace kaldren {

void ChartPage::captionFrom(const std::vector<std::string>& lines, size_t line, model::Control& c) {
  if (line < lines.size()) c.setCaption(lines[line]);
}

void clearCurve(model::LineSeries& series) {
  series.clear();
  series.setTitle(" ");
}

}  // namespace kaldren
