#pragma once
// The small dialog of "Import workbook…": what a workbook's empty, "NaN", "NA" and "-"
// cells mean, asked before the workbook is chosen. A plain open of a workbook asks
// nothing and reads it as it always has.
#include <optional>
#include <string>
#include <vector>

#include "data/time_base.h"
#include "model/control.h"
#include "model/form.h"

namespace kaldren {

class WorkbookImportForm : public model::Form {
 public:
  explicit WorkbookImportForm(model::Dispatcher* dispatcher,
                              model::WindowService* windows = nullptr);

  model::Label MissingLabel{this, "MissingLabel"};
  model::ComboBox MissingBox{this, "MissingBox"};
  model::Label StatusLabel{this, "StatusLabel"};
  model::Button OkButton{this, "OkButton"};
  model::Button CancelButton{this, "CancelButton"};

  // The timing the workbook's table is read with (the choice over the default time
  // base), or none when cancelled.
  std::optional<TableTiming> run();

  // Leaving rows out needs a time base, which a workbook just opened has not: refused,
  // the dialog stays open.
  void OkButtonClick();
  void CancelButtonClick();
  void setCaptions(const std::vector<std::string>& lines);

 private:
  model::WindowService* windows_;
  std::optional<TableTiming> accepted_;
  std::string skipNeedsTime_;
};

}  // namespace kaldren
