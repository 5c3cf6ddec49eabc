#pragma once
// The "Time…" dialog: how a table's rows are timed. The kind (half a second a sample, an
// interval or rate the user types, a time column, a date column and a time column
// joined), the column pickers, the time zone local times are read in (the machine's
// unless one is named), and a preview of the first rows' times under the choice, which
// follows every change. "Default" puts everything back as the program reads a table
// without a time base. The missing-value choice is kept as it came in.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/time_base.h"
#include "model/control.h"
#include "model/form.h"
#include "model/string_grid.h"

namespace kaldren {

class TimeForm : public model::Form, private model::GridCells {
 public:
  // The first rows' times under a base, one text a row; throws Error (naming the column
  // and the row) for a time it cannot read.
  using Preview = std::function<std::vector<std::string>(const TimeBase&)>;
  // Rows of the preview.
  static constexpr size_t kPreviewRows = 8;

  explicit TimeForm(model::Dispatcher* dispatcher, model::WindowService* windows = nullptr);

  model::RadioButton DefaultKind{this, "DefaultKind"};
  model::RadioButton IntervalKind{this, "IntervalKind"};
  model::Edit IntervalEdit{this, "IntervalEdit"};
  model::RadioButton ColumnKind{this, "ColumnKind"};
  model::RadioButton DateTimeKind{this, "DateTimeKind"};
  model::Label ColumnLabel{this, "ColumnLabel"};
  model::ComboBox ColumnBox{this, "ColumnBox"};
  model::Label TimeColumnLabel{this, "TimeColumnLabel"};
  model::ComboBox TimeColumnBox{this, "TimeColumnBox"};
  model::Label ZoneLabel{this, "ZoneLabel"};
  model::Edit ZoneEdit{this, "ZoneEdit"};
  model::ComboBox ZoneBox{this, "ZoneBox"};
  model::Label PreviewLabel{this, "PreviewLabel"};
  model::StringGrid PreviewGrid{this, "PreviewGrid", this};
  model::Label StatusLabel{this, "StatusLabel"};
  model::Button DefaultButton{this, "DefaultButton"};
  model::Button OkButton{this, "OkButton"};
  model::Button CancelButton{this, "CancelButton"};

  // Shows the dialog over the table's column `titles` with `current` chosen; the timing
  // the user accepted, or none when cancelled.
  std::optional<TableTiming> run(const TableTiming& current, std::vector<std::string> titles,
                                 Preview preview);
  // Sets the controls without showing anything (run() does it first).
  void load(const TableTiming& current, std::vector<std::string> titles, Preview preview);

  // The names offered in the zone list, after the machine's zone (named `machine`).
  void setZoneNames(std::vector<std::string> names, std::string machine = {});
  // Whether a typed zone name is one the machine knows; unset: one of the list's names
  // (any name while the list is empty).
  std::function<bool(const std::string&)> zoneKnown;
  const std::vector<std::string>& zones() const { return zones_; }

  // The controls' choice; none, with the reason in the status line, when it is not one.
  std::optional<TimeBase> chosenBase();
  // Accepts a valid choice and closes; otherwise the status line says why, and the
  // dialog stays open.
  void OkButtonClick();
  void CancelButtonClick();
  void DefaultButtonClick();

  void setCaptions(const std::vector<std::string>& lines);

  std::string_view cell(int col, int row) const override;

 private:
  void choiceChanged();
  void selectBase(const TimeBase& base);
  void showError(const std::string& text);
  void fillZones();

  model::WindowService* windows_;
  Preview preview_;
  TableTiming timing_;
  std::vector<std::string> titles_;
  std::vector<std::string> zones_;
  std::string machineZoneName_;
  std::vector<std::array<std::string, 2>> shown_;  // the preview's rows and times
  std::optional<TableTiming> accepted_;
  bool filling_ = false;
  std::string machineZone_, badInterval_, unknownZone_, sameColumns_, noColumn_, skipNeedsTime_;
  std::string rowHeading_, timeHeading_;
};

// Seconds a sample of an interval ("1 ms", "0,5 s", "2.5e-3") or a rate ("1000 Hz",
// "1 kHz") typed by the user; a number without a unit is seconds. None for anything else
// (no positive finite number, an unknown unit).
std::optional<double> intervalSeconds(std::string_view text);
// The interval as the dialog shows it: the shortest text of `seconds` with " s".
std::string intervalText(double seconds);

// The zone names of the system's time zone data under `root` (its zone tables), sorted,
// UTC among them; none when the data is not there.
std::vector<std::string> zoneNames(const std::string& root = "/usr/share/zoneinfo");
// The first rows' times of `table` under `base`, as the dialog previews them: seconds
// from row 1, and the date and clock time for times read from dates. Throws Error for a
// time that cannot be read, naming its column and row.
std::vector<std::string> firstTimes(const DataTable& table, const TimeBase& base, char decSep);

}  // namespace kaldren
