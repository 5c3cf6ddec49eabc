/*
 * Translates between MissingValues and the entries of a combo box, and puts a table's timing into
 * one line of text. An entry's position in the list is the number of its MissingValues, so
 * filling, reading and selecting the box and wording the line all rest on the order of kChoices.
 */
#include "app/missing_choice.h"

#include <algorithm>

#include "app/file_command_texts.h"
#include "app/time_form.h"
#include "base/captions.h"

namespace kaldren {

namespace {

constexpr Caption kChoices[] = {Caption::MissingEnd, Caption::MissingSkip, Caption::MissingPrevious,
                                Caption::MissingInterpolate};

// Columns count from 0, but one without a title is named by its number from 1: with three titles,
// column 4 reads "5".
std::string titleOf(const std::vector<std::string>& titles, int col) {
  if (col >= 0 && static_cast<size_t>(col) < titles.size()) return titles[static_cast<size_t>(col)];
  return std::to_string(col + 1);
}

}  // namespace

void fillMissingChoices(model::ComboBox& box, const std::vector<std::string>& lines) {
  // Read before the items are cleared; no selection (an index below 0) becomes the first entry.
  const int kept = std::max(box.itemIndex(), 0);
  box.clearItems();
  for (Caption c : kChoices) box.addItem(addedCaption(lines, c));
  box.setItemIndex(kept);
}

MissingValues missingChoice(const model::ComboBox& box) {
  // Clamped so that an index of -1 is not cast to a number outside the enumeration.
  return static_cast<MissingValues>(std::clamp(box.itemIndex(), 0, 3));
}

void selectMissingChoice(model::ComboBox& box, MissingValues m) {
  box.setItemIndex(static_cast<int>(m));
}

std::string timingText(const TableTiming& timing, const std::vector<std::string>& titles,
                       const std::vector<std::string>& lines) {
  using file_texts::filled;
  const TimeBase& b = timing.base;
  std::string time;
  switch (b.kind) {
    case TimeKind::Default:
      time = addedCaption(lines, Caption::TimeHalfSecond);
      break;
    case TimeKind::Interval:
      time = filled(addedCaption(lines, Caption::TimingInterval), intervalText(b.interval));
      break;
    case TimeKind::Column:
      time = filled(addedCaption(lines, Caption::TimingColumn), titleOf(titles, b.column));
      break;
    case TimeKind::DateAndTime:
      time = filled(addedCaption(lines, Caption::TimingDateTime), titleOf(titles, b.column),
                    titleOf(titles, b.timeColumn));
      break;
  }
  // The zone is added only where the time is read from the table's columns.
  if (!b.zone.empty() && b.kind != TimeKind::Default && b.kind != TimeKind::Interval)
    time += " (" + b.zone + ")";
  return filled(addedCaption(lines, Caption::TimingLine), time,
                addedCaption(lines, kChoices[static_cast<size_t>(timing.missing)]));
}

}  // namespace kaldren
