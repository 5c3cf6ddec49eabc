/*
 * Lets the user choose how a table's rows are timed and returns that choice as a TableTiming.
 * run() loads the controls through load() and selectBase(), which end in choiceChanged(). That
 * method asks chosenBase() for a valid TimeBase, hands it to the preview callback and puts the
 * texts into the grid. OK goes through the same checks before it stores accepted_, which run()
 * returns once the modal window is closed. While filling_ is set, choiceChanged() does nothing, so
 * half-filled controls are not judged. The free functions parse and print intervals, read zone
 * names and build the preview's texts.
 */
#include "app/time_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "app/file_command_texts.h"
#include "base/captions.h"
#include "base/error.h"

namespace kaldren {

using namespace model;

namespace {

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

struct Unit {
  std::string_view name;
  double seconds;  // a sample is this many seconds times the number...
  bool rate;       // ...or one over it
};

// Names are matched exactly, case included: "kHz" is a unit, "khz" is not. The empty name makes a
// bare number seconds.
constexpr Unit kUnits[] = {
    {"", 1, false},      {"s", 1, false},     {"ms", 1e-3, false}, {"us", 1e-6, false},
    {"µs", 1e-6, false}, {"ns", 1e-9, false}, {"min", 60, false},  {"Hz", 1, true},
    {"kHz", 1e3, true},  {"MHz", 1e6, true},
};

}  // namespace

std::optional<double> intervalSeconds(std::string_view text) {
  std::string s = trimmed(text);
  // Either decimal mark.
  std::replace(s.begin(), s.end(), ',', '.');
  // from_chars ignores the locale and stops at the first character that is not part of the number,
  // so "0,5 s" gives 0.5 and leaves " s" as the unit. A comma is a decimal mark here, not a
  // thousands mark: "1,000" is 1.
  double number = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (ec != std::errc() || end == s.data()) return std::nullopt;
  const std::string unit =
      trimmed(std::string_view(end, static_cast<size_t>(s.data() + s.size() - end)));
  // from_chars also reads "inf" and "nan", so a successful parse is not yet a usable number.
  if (!std::isfinite(number) || number <= 0) return std::nullopt;
  for (const Unit& u : kUnits) {
    if (u.name != unit) continue;
    // "1 kHz" is 1 / (1 * 1000) = 0.001 s; "2 min" is 2 * 60 = 120 s.
    const double seconds = u.rate ? 1.0 / (number * u.seconds) : number * u.seconds;
    // The conversion can leave the range of a double even when the typed number did not: "1e308
    // min" becomes infinite.
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
  }
  return std::nullopt;
}

std::string intervalText(double seconds) {
  char buf[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same double, so
  // intervalSeconds() recovers the value from this text.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
  return std::string(buf, ec == std::errc() ? end : buf) + " s";
}

std::vector<std::string> zoneNames(const std::string& root) {
  // The set both sorts the names and drops those listed in both tables. A table that cannot be
  // opened just yields no lines.
  std::set<std::string> names;
  for (const char* table : {"/zone1970.tab", "/zone.tab"}) {
    std::ifstream in(root + table);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string code, coordinates, zone;
      if (fields >> code >> coordinates >> zone) names.insert(zone);
    }
  }
  // UTC is added only to a list that was found. An empty result thus still means there is no zone
  // data, and chosenBase() then accepts typed names when zoneKnown is unset.
  if (!names.empty()) names.insert("UTC");
  return {names.begin(), names.end()};
}

std::vector<std::string> firstTimes(const DataTable& table, const TimeBase& base, char decSep) {
  // One row of the count is not a sample. A table with no rows gives -1 here, which the max below
  // turns into 0.
  const int rows = std::min(table.rowCount() - 1, static_cast<int>(TimeForm::kPreviewRows));
  const SampleTimes t = sampleTimes(table, base, decSep, std::max(rows, 0));
  std::vector<std::string> out;
  for (double s : t.seconds) {
    // Seconds from the first row, and for dates the date and the clock to the
    // millisecond: the steps a daylight-saving change leaves show as they are.
    std::string text = timeLabel(s, 1e-2, ClockTime{}, decSep) + " s";
    if (t.clock.dates) {
      // The label made with a step of two days is used only for its part before the first space,
      // the date. If it has no space, find() gives npos and the whole label is kept.
      const std::string day = timeLabel(s, 2 * 86400.0, t.clock, decSep);
      text = day.substr(0, day.find(' ')) + " " + timeLabel(s, 1e-2, t.clock, decSep) + "   (" +
             text + ")";
    }
    out.push_back(std::move(text));
  }
  return out;
}

TimeForm::TimeForm(Dispatcher* dispatcher, WindowService* windows)
    : Form("TimeForm", {}, dispatcher), windows_(windows) {
  setClientSize(520, 445);
  setMinimizeBox(false);
  setPlacement(Placement::OwnerCentre);
  DefaultKind.setBounds(12, 12, 496, 19);
  IntervalKind.setBounds(12, 37, 220, 19);
  IntervalEdit.setBounds(240, 35, 150, 21);
  ColumnKind.setBounds(12, 62, 496, 19);
  DateTimeKind.setBounds(12, 87, 496, 19);
  ColumnLabel.setBounds(30, 115, 200, 17);
  ColumnBox.setBounds(240, 112, 268, 21);
  TimeColumnLabel.setBounds(30, 143, 200, 17);
  TimeColumnBox.setBounds(240, 140, 268, 21);
  ZoneLabel.setBounds(12, 173, 220, 17);
  ZoneEdit.setBounds(240, 170, 80, 21);
  ZoneBox.setBounds(326, 170, 182, 21);
  PreviewLabel.setBounds(12, 202, 496, 17);
  PreviewGrid.setBounds(12, 222, 496, 148);
  PreviewGrid.setColCount(2);
  StatusLabel.setBounds(12, 376, 496, 30);
  StatusLabel.setFontColor(colors::Red);
  DefaultButton.setBounds(12, 410, 85, 25);
  OkButton.setBounds(332, 410, 85, 25);
  CancelButton.setBounds(423, 410, 85, 25);
  // An empty list of lines gives the English texts, so the dialog is readable before a language is
  // applied.
  setCaptions({});
  for (RadioButton* r : {&DefaultKind, &IntervalKind, &ColumnKind, &DateTimeKind})
    r->onClick = [this] { choiceChanged(); };
  IntervalEdit.onChange = [this] { choiceChanged(); };
  ColumnBox.onChange = [this] { choiceChanged(); };
  TimeColumnBox.onChange = [this] { choiceChanged(); };
  ZoneEdit.onChange = [this] { choiceChanged(); };
  // A name picked from the list is typed for the user.
  ZoneBox.onChange = [this] {
    // Item 0 stands for the machine's zone and -1 for no selection; both become an empty zone
    // name.
    const int i = ZoneBox.itemIndex();
    ZoneEdit.setText(i <= 0 ? std::string() : ZoneBox.text());
  };
  OkButton.onClick = [this] { OkButtonClick(); };
  CancelButton.onClick = [this] { CancelButtonClick(); };
  DefaultButton.onClick = [this] { DefaultButtonClick(); };
}

void TimeForm::setZoneNames(std::vector<std::string> names, std::string machine) {
  zones_ = std::move(names);
  machineZoneName_ = std::move(machine);
  fillZones();
}

void TimeForm::fillZones() {
  filling_ = true;
  ZoneBox.clearItems();
  // The machine's zone takes item 0, so zones_[i] is item i + 1; selectBase() and the ZoneBox
  // handler rely on this shift.
  ZoneBox.addItem(machineZoneName_.empty() ? machineZone_
                                           : machineZone_ + " (" + machineZoneName_ + ")");
  for (const std::string& z : zones_) ZoneBox.addItem(z);
  ZoneBox.setItemIndex(0);
  filling_ = false;
}

void TimeForm::load(const TableTiming& current, std::vector<std::string> titles, Preview preview) {
  timing_ = current;
  titles_ = std::move(titles);
  preview_ = std::move(preview);
  // A result left from an earlier run must not be returned if this one is closed without OK.
  accepted_.reset();
  filling_ = true;
  for (ComboBox* box : {&ColumnBox, &TimeColumnBox}) {
    box->clearItems();
    for (const std::string& t : titles_) box->addItem(t);
  }
  filling_ = false;
  // Comes last, because the column boxes need their items before an index can be selected in them.
  selectBase(current.base);
}

void TimeForm::selectBase(const TimeBase& base) {
  filling_ = true;
  RadioButton* kinds[] = {&DefaultKind, &IntervalKind, &ColumnKind, &DateTimeKind};
  // The array is indexed by the kind's numeric value, so its order must follow the enumerators of
  // TimeKind.
  kinds[static_cast<size_t>(base.kind)]->setChecked(true);
  IntervalEdit.setText(intervalText(base.kind == TimeKind::Interval ? base.interval : 0.5));
  // A base without columns gets suggestions: the first title for the date and the second for the
  // time, so that the pair does not start out as one column.
  ColumnBox.setItemIndex(base.column >= 0 ? base.column : (titles_.empty() ? -1 : 0));
  TimeColumnBox.setItemIndex(base.timeColumn >= 0 ? base.timeColumn
                                                  : (titles_.size() > 1 ? 1 : -1));
  ZoneEdit.setText(base.zone);
  const auto z = std::find(zones_.begin(), zones_.end(), base.zone);
  // A zone found at position 2 selects item 3. An empty or unlisted zone selects item 0, while
  // ZoneEdit still shows the name.
  ZoneBox.setItemIndex(z == zones_.end() ? 0 : static_cast<int>(z - zones_.begin()) + 1);
  filling_ = false;
  // The updates above were held back by filling_; this one call sets the enabled states and the
  // preview for the finished choice.
  choiceChanged();
}

std::optional<TableTiming> TimeForm::run(const TableTiming& current,
                                         std::vector<std::string> titles, Preview preview) {
  load(current, std::move(titles), std::move(preview));
  if (windows_) windows_->showModal(*this);
  // Drops the callback, so that nothing it captured from the caller is held after the dialog has
  // closed.
  preview_ = nullptr;
  return accepted_;
}

void TimeForm::showError(const std::string& text) {
  StatusLabel.setHint(text);
  StatusLabel.setCaption(text);
}

std::optional<TimeBase> TimeForm::chosenBase() {
  // With none of the three kinds below checked, the base stays as TimeBase constructs it.
  TimeBase b;
  if (IntervalKind.checked()) b.kind = TimeKind::Interval;
  if (ColumnKind.checked()) b.kind = TimeKind::Column;
  if (DateTimeKind.checked()) b.kind = TimeKind::DateAndTime;
  if (b.kind == TimeKind::Interval) {
    const std::optional<double> s = intervalSeconds(IntervalEdit.text());
    if (!s) {
      showError(badInterval_);
      return std::nullopt;
    }
    b.interval = *s;
  }
  if (b.kind == TimeKind::Column || b.kind == TimeKind::DateAndTime) {
    b.column = ColumnBox.itemIndex();
    if (b.column < 0) {
      showError(noColumn_);
      return std::nullopt;
    }
  }
  if (b.kind == TimeKind::DateAndTime) {
    b.timeColumn = TimeColumnBox.itemIndex();
    // The missing column is tested first, so two unselected boxes report a missing column and not
    // a shared one.
    if (b.timeColumn < 0 || b.timeColumn == b.column) {
      showError(b.timeColumn < 0 ? noColumn_ : sameColumns_);
      return std::nullopt;
    }
  }
  if (b.kind == TimeKind::Column || b.kind == TimeKind::DateAndTime) {
    b.zone = trimmed(ZoneEdit.text());
    // zoneKnown decides when it is set, otherwise the zone list does. An empty name passes
    // whatever the answer, as it means the machine's zone.
    const bool known = zoneKnown ? zoneKnown(b.zone)
                                 : zones_.empty() || std::find(zones_.begin(), zones_.end(),
                                                               b.zone) != zones_.end();
    if (!b.zone.empty() && !known) {
      showError(file_texts::filled(unknownZone_, b.zone));
      return std::nullopt;
    }
  }
  // The dialog has no control for missing values, so a Skip that came in with timing_ can block
  // the default base. Choosing another kind, or the Default button, resolves it.
  if (b.isDefault() && timing_.missing == MissingValues::Skip) {
    showError(skipNeedsTime_);
    return std::nullopt;
  }
  return b;
}

void TimeForm::choiceChanged() {
  if (filling_) return;
  const bool columns = ColumnKind.checked() || DateTimeKind.checked();
  IntervalEdit.setEnabled(IntervalKind.checked());
  ColumnBox.setEnabled(columns);
  TimeColumnBox.setEnabled(DateTimeKind.checked());
  ZoneEdit.setEnabled(columns);
  ZoneBox.setEnabled(columns);
  // Cleared before chosenBase() and the preview run, since either may write a new reason that must
  // stay visible.
  showError("");
  shown_.clear();
  std::vector<std::string> times;
  if (const std::optional<TimeBase> b = chosenBase(); b && preview_) {
    try {
      times = preview_(*b);
    } catch (const Error& e) {
      showError(e.what());
    }
  }
  for (size_t i = 0; i < times.size() && i < kPreviewRows; ++i)
    shown_.push_back({std::to_string(i + 1), std::move(times[i])});
  // One more than the samples, for the heading row.
  PreviewGrid.setRowCount(static_cast<int>(shown_.size()) + 1);
  PreviewGrid.refresh();
}

// Row 0 is the heading and row n shows shown_[n - 1]. The views point into this form's strings, so
// they hold only until the next choiceChanged() or setCaptions().
std::string_view TimeForm::cell(int col, int row) const {
  if (row == 0) return col == 0 ? std::string_view(rowHeading_) : std::string_view(timeHeading_);
  if (row < 0 || static_cast<size_t>(row) > shown_.size() || col < 0 || col > 1) return {};
  return shown_[static_cast<size_t>(row - 1)][static_cast<size_t>(col)];
}

void TimeForm::OkButtonClick() {
  const std::optional<TimeBase> b = chosenBase();
  if (!b) return;
  if (preview_) {
    // A time column refused on its first rows is not accepted either.
    try {
      // The texts are discarded; only whether the callback throws matters here.
      preview_(*b);
    } catch (const Error& e) {
      showError(e.what());
      return;
    }
  }
  // Starting from the incoming timing keeps its missing-value choice; only the base is replaced.
  TableTiming t = timing_;
  t.base = *b;
  accepted_ = t;
  if (windows_) windows_->closeModal(*this);
}

void TimeForm::CancelButtonClick() {
  accepted_.reset();
  if (windows_) windows_->closeModal(*this);
}

void TimeForm::DefaultButtonClick() {
  // Resets the missing-value choice as well as the base. Nothing is accepted until OK is pressed.
  timing_ = TableTiming();
  selectBase(TimeBase());
}

void TimeForm::setCaptions(const std::vector<std::string>& L) {
  setCaption(addedCaption(L, Caption::TimeTitle));
  DefaultKind.setCaption(addedCaption(L, Caption::TimeHalfSecond));
  IntervalKind.setCaption(addedCaption(L, Caption::TimeIntervalKind));
  ColumnKind.setCaption(addedCaption(L, Caption::TimeColumnKind));
  DateTimeKind.setCaption(addedCaption(L, Caption::TimeDateAndTime));
  ColumnLabel.setCaption(addedCaption(L, Caption::TimeColumnPick));
  TimeColumnLabel.setCaption(addedCaption(L, Caption::TimeOfDayPick));
  ZoneLabel.setCaption(addedCaption(L, Caption::TimeZone));
  PreviewLabel.setCaption(addedCaption(L, Caption::TimePreview));
  DefaultButton.setCaption(addedCaption(L, Caption::TimeDefault));
  OkButton.setCaption(addedCaption(L, Caption::Ok));
  CancelButton.setCaption(addedCaption(L, Caption::Cancel));
  machineZone_ = addedCaption(L, Caption::MachineZone);
  badInterval_ = addedCaption(L, Caption::BadInterval);
  unknownZone_ = addedCaption(L, Caption::UnknownZone);
  sameColumns_ = addedCaption(L, Caption::SameColumns);
  noColumn_ = addedCaption(L, Caption::NoTimeColumn);
  skipNeedsTime_ = addedCaption(L, Caption::SkipNeedsTime);
  rowHeading_ = addedCaption(L, Caption::TimeRow);
  timeHeading_ = addedCaption(L, Caption::TimeHeading);
  // Must follow the assignment of machineZone_, which is the text of the list's first item.
  fillZones();
  PreviewGrid.refresh();
}

}  // namespace kaldren
