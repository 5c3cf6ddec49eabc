/*
 * Asks how missing cells are to be read and returns the answer as a TableTiming with the default
 * time base. run() clears the old result, shows the dialog modally and returns accepted_, which
 * only the OK handler fills.
 */
#include "app/workbook_import_form.h"

#include "app/missing_choice.h"
#include "base/captions.h"

namespace kaldren {

using namespace model;

WorkbookImportForm::WorkbookImportForm(Dispatcher* dispatcher, WindowService* windows)
    : Form("WorkbookImportForm", {}, dispatcher), windows_(windows) {
  setClientSize(420, 150);
  setMinimizeBox(false);
  setPlacement(Placement::OwnerCentre);
  MissingLabel.setBounds(12, 15, 396, 17);
  MissingBox.setBounds(12, 38, 396, 21);
  StatusLabel.setBounds(12, 68, 396, 34);
  StatusLabel.setFontColor(colors::Red);
  OkButton.setBounds(232, 112, 85, 25);
  CancelButton.setBounds(323, 112, 85, 25);
  setCaptions({});
  // A new choice makes the old refusal out of date, so the message goes.
  MissingBox.onChange = [this] { StatusLabel.setCaption(""); };
  OkButton.onClick = [this] { OkButtonClick(); };
  CancelButton.onClick = [this] { CancelButtonClick(); };
}

std::optional<TableTiming> WorkbookImportForm::run() {
  // Without this, closing the window by other means than its buttons would return the previous
  // run's answer.
  accepted_.reset();
  StatusLabel.setCaption("");
  if (windows_) windows_->showModal(*this);
  return accepted_;
}

void WorkbookImportForm::OkButtonClick() {
  TableTiming t;
  t.missing = missingChoice(MissingBox);
  // Refused before accepted_ is set, so the dialog stays open with the reason shown and no result
  // stored.
  if (t.missing == MissingValues::Skip) {
    StatusLabel.setCaption(skipNeedsTime_);
    return;
  }
  accepted_ = t;
  if (windows_) windows_->closeModal(*this);
}

void WorkbookImportForm::CancelButtonClick() {
  accepted_.reset();
  if (windows_) windows_->closeModal(*this);
}

void WorkbookImportForm::setCaptions(const std::vector<std::string>& L) {
  setCaption(addedCaption(L, Caption::ImportWorkbookTitle));
  MissingLabel.setCaption(addedCaption(L, Caption::MissingValuesLabel));
  fillMissingChoices(MissingBox, L);
  OkButton.setCaption(addedCaption(L, Caption::Ok));
  CancelButton.setCaption(addedCaption(L, Caption::Cancel));
  skipNeedsTime_ = addedCaption(L, Caption::SkipNeedsTime);
}

}  // namespace kaldren
