/*
 * Holds the steps chart pages share: joining the run coordinator, enabling Construct, setting
 * captions, replaying without animation, and the points-per-tick box, whose choices are stored as
 * text and parsed when read.
 */
#include "pages/chart_page.h"

#include <string>

#include "base/error.h"
#include "pages/run_coordinator.h"
#include "pages/workspace.h"

namespace kaldren {

// The derived page is not built yet at this point, so a virtual call from addPage() would not
// reach its overrides.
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

void placePointsPerTick(model::Label& label, model::ComboBox& box, int top) {
  // The box holds its longest choice; the label's font gives way to it.
  label.setBounds(6, top + 4, 58, 13);
  label.setTextFit(model::TextFit::Shrink);
  box.setBounds(kPointsBoxLeft, top, kPointsBoxWidth, 21);
  for (const char* n : {"1", "10", "100", "1000", "10000"}) box.addItem(n);
  // Item 0 is "1", the same count chosenPointsPerTick() gives while `shown` is false.
  box.setItemIndex(0);
  label.setVisible(false);
  box.setVisible(false);
}

size_t chosenPointsPerTick(const model::ComboBox& box, bool shown) {
  const int i = box.itemIndex();
  if (!shown || i < 0) return 1;
  // Index 3 reads "1000" as 1000; std::stoul throws on an item that does not begin with a number.
  return static_cast<size_t>(std::stoul(box.items()[static_cast<size_t>(i)]));
}

}  // namespace kaldren
