// The table's time and the reading of its missing cells: the time dialog, the workbook
// import that asks for the reading, and the Data Base page's line that shows them.
#include <algorithm>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/missing_choice.h"
#include "base/error.h"
#include "data/shown_text.h"
#include "data/time_zone.h"

namespace kaldren {

namespace {

// The height of the timing line below the grid.
constexpr int kTimingLine = 20;

// The system's zone names, read at the dialog's first showing.
void loadZones(TimeForm& form) {
  if (!form.zones().empty()) return;
  form.setZoneNames(zoneNames(), machineZoneName());
  // A name the list leaves out (a link such as "CET") counts when the machine has it.
  form.zoneKnown = [](const std::string& name) {
    try {
      TimeZone::named(name);
      return true;
    } catch (const Error&) {
      return false;
    }
  };
}

}  // namespace

std::vector<std::string> TForm1::columnTitles() const {
  std::vector<std::string> titles;
  for (int c = 0; c < table_.colCount(); ++c) titles.push_back(shownCell(table_.cell(c, 0)));
  return titles;
}

void TForm1::TimeActionExecute() {
  if (!st_.DataLoaded) return;
  // A long table keeps no cells: its file's first rows are previewed, and a new timing
  // reads the file again.
  const DataTable head = longTable_ ? fileCommands.longTableHead() : DataTable();
  const DataTable& shown = longTable_ ? head : table_;
  TimeForm::Preview preview;
  if (timePreview)
    preview = [this, &shown](const TimeBase& base) { return timePreview(shown, base); };
  loadZones(TimeDialog);
  const std::optional<TableTiming> t = TimeDialog.run(timing_, columnTitles(), preview);
  if (!t) return;
  if (!longTable_)
    setTableTiming(*t);
  else if (*t != timing_)
    fileCommands.retimeLongTable(*t);
}

void TForm1::CsvTimeClick() {
  const DataTable shown = CsvDialog.previewTable();
  TimeForm::Preview preview;
  if (timePreview)
    preview = [this, &shown](const TimeBase& base) { return timePreview(shown, base); };
  loadZones(TimeDialog);
  if (const std::optional<TableTiming> t =
          TimeDialog.run(CsvDialog.timing(), CsvDialog.titles(), preview))
    CsvDialog.setTimeBase(t->base);
}

void TForm1::ImportWorkbookActionExecute() {
  const std::optional<TableTiming> t = WorkbookDialog.run();
  if (!t) return;
  fileCommands.OpenWithTiming(*t);
}

void TForm1::showTiming() {
  const bool shown = !timing_.isDefault() && st_.DataLoaded;
  if (shown) TimingLabel.setCaption(timingText(timing_, columnTitles(), languageLines_));
  TimingLabel.setVisible(shown);
  layoutDataPage(dataPageWidth_, dataPageHeight_);
}

void TForm1::layoutDataPage(int width, int height) {
  dataPageWidth_ = width;
  dataPageHeight_ = height;
  // Without a timing line the grid fills its page.
  const int line = TimingLabel.visible() ? kTimingLine : 0;
  StringGrid1.setBounds(0, 0, width, height - line);
  TimingLabel.setBounds(4, height - kTimingLine + 2, std::max(0, width - 8), kTimingLine - 4);
}

}  // namespace kaldren
