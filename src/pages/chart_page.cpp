#include "pages/chart_page.h"

#include "base/error.h"
#include "pages/run_coordinator.h"
#include "pages/workspace.h"

namespace kaldren {

ChartPage::ChartPage(Workspace& work) : work_(work) { work.runs().addPage(*this); }

void ChartPage::dataOpened(bool) { constructButton().setEnabled(constructAllowed()); }

void ChartPage::captionFrom(const std::vector<std::string>& lines, Caption caption,
                            model::Control& c) {
  if (const size_t line = lineOf(caption); line < lines.size()) c.setCaption(lines[line]);
}

void ChartPage::replayAtOnce(model::CheckBox& animate, const std::vector<std::string>& records) {
  const bool animated = animate.checked();
  animate.setChecked(false);
  try {
    replay(records);
  } catch (const Error&) {
    animate.setChecked(animated);
    throw;
  }
  animate.setChecked(animated);
}

void clearCurve(model::LineSeries& series) {
  series.clear();
  series.setTitle(" ");
}

}  // namespace kaldren
