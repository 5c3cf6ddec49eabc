/*
 * Runs the delimited text dialog from the loading of a text to the table read from it. load()
 * detects the settings and puts them in the controls; a change of one goes through
 * settingsChanged() into settings_ and on to refreshPreview(), which parses the first records
 * again into shown_. The grid, titles() and previewTable() all read shown_, while OK parses the
 * whole text anew into table_ for takeTable(). load() must come before show(), since it clears
 * what the previous file left.
 */
#include "app/csv_import_form.h"

#include <algorithm>
#include <utility>

#include "app/missing_choice.h"
#include "base/captions.h"

namespace kaldren {

using namespace model;

namespace {

// The position of a character in these arrays is the position of its item in the box, so their
// order must stay that of the items fillBoxes() adds.
constexpr char kDelimiters[] = {',', ';', '\t'};
// '\0' stands for no quote character, the item captioned with none_.
constexpr char kQuotes[] = {'"', '\'', '\0'};
constexpr char kMarks[] = {'.', ','};

template <size_t N>
int indexOf(const char (&choices)[N], char c) {
  for (size_t i = 0; i < N; ++i)
    if (choices[i] == c) return static_cast<int>(i);
  // A character that is not offered selects the first choice, and settingsChanged() then writes
  // that choice into settings_.
  return 0;
}

template <size_t N>
char choiceAt(const char (&choices)[N], int i) {
  // A box with nothing selected has a negative index; it counts as the first choice.
  return choices[i >= 0 && static_cast<size_t>(i) < N ? static_cast<size_t>(i) : 0];
}

}  // namespace

CsvImportForm::CsvImportForm(Dispatcher* dispatcher, WindowService* windows)
    : Form("CsvImportForm", {}, dispatcher), windows_(windows) {
  setClientSize(700, 445);
  setMinSize(700, 445);
  setMinimizeBox(false);
  setPlacement(Placement::OwnerCentre);
  // The settings one below the other, their names in a column wide enough for either
  // language.
  DelimiterLabel.setBounds(12, 15, 160, 17);
  DelimiterBox.setBounds(175, 12, 230, 21);
  QuoteLabel.setBounds(12, 43, 160, 17);
  QuoteBox.setBounds(175, 40, 230, 21);
  DecimalLabel.setBounds(12, 71, 160, 17);
  DecimalBox.setBounds(175, 68, 230, 21);
  HeaderCheck.setBounds(12, 98, 600, 19);
  // The reading of the cells beside the file's settings.
  MissingLabel.setBounds(425, 15, 263, 17);
  MissingBox.setBounds(425, 40, 263, 21);
  TimeButton.setBounds(425, 68, 120, 23);
  PreviewLabel.setBounds(12, 126, 600, 17);
  Preview.setBounds(12, 146, 676, 220);
  StatusLabel.setBounds(12, 372, 676, 30);
  OkButton.setBounds(512, 410, 85, 25);
  CancelButton.setBounds(603, 410, 85, 25);
  // Done before the handlers below are attached, so filling the boxes here calls none of them.
  setCaptions({});
  DelimiterBox.onChange = [this] { settingsChanged(); };
  QuoteBox.onChange = [this] { settingsChanged(); };
  DecimalBox.onChange = [this] { settingsChanged(); };
  HeaderCheck.onClick = [this] { settingsChanged(); };
  MissingBox.onChange = [this] {
    timing_.missing = missingChoice(MissingBox);
    refreshPreview();
  };
  // onTime may change the time base through setTimeBase(), which refreshes nothing itself; the
  // status line depends on it.
  TimeButton.onClick = [this] {
    if (onTime) onTime();
    refreshPreview();
  };
  OkButton.onClick = [this] { OkButtonClick(); };
  CancelButton.onClick = [this] { CancelButtonClick(); };
}

void CsvImportForm::fillBoxes() {
  filling_ = true;
  // Clearing the items loses the selection, so it is kept by index across a change of language; at
  // the first filling there is none and the first item is taken.
  const int d = DelimiterBox.itemIndex(), q = QuoteBox.itemIndex(), m = DecimalBox.itemIndex();
  DelimiterBox.clearItems();
  DelimiterBox.addItem(comma_ + " ( , )");
  DelimiterBox.addItem(semicolon_ + " ( ; )");
  DelimiterBox.addItem(tab_);
  QuoteBox.clearItems();
  QuoteBox.addItem("\"");
  QuoteBox.addItem("'");
  QuoteBox.addItem(none_);
  DecimalBox.clearItems();
  DecimalBox.addItem(point_ + " ( . )");
  DecimalBox.addItem(comma_ + " ( , )");
  DelimiterBox.setItemIndex(std::max(d, 0));
  QuoteBox.setItemIndex(std::max(q, 0));
  DecimalBox.setItemIndex(std::max(m, 0));
  filling_ = false;
}

void CsvImportForm::load(std::string text, std::string source) {
  text_ = std::move(text);
  source_ = std::move(source);
  table_ = DataTable();
  accepted_ = false;
  headOnly_ = false;
  // Reset before selectSettings(), whose preview reads timing_: a Skip left from the previous file
  // would otherwise bring up its message for this one.
  timing_ = TableTiming();
  selectMissingChoice(MissingBox, timing_.missing);
  CsvSettings detected = detectCsvSettings(text_);
  detected.untitledPrefix = settings_.untitledPrefix;
  selectSettings(detected);
}

bool CsvImportForm::runOnHead(std::string head, std::string source) {
  load(std::move(head), std::move(source));
  // Set after load(), which clears it.
  headOnly_ = true;
  return show();
}

bool CsvImportForm::run(std::string text, std::string source) {
  load(std::move(text), std::move(source));
  return show();
}

bool CsvImportForm::show() {
  if (windows_) windows_->showModal(*this);
  // The text is not needed once the dialog is closed: a large file's memory goes now.
  std::string().swap(text_);
  // The choices in settings_ and timing_ stay for the caller; titles() and previewTable() are
  // empty from here until a preview is built again.
  shown_.clear();
  return accepted_;
}

// Sets the four controls with filling_ on, then takes them over once, so the text is parsed once
// and never with half of the new settings. The untitledPrefix of `s` is not taken: settings_ keeps
// the one setCaptions() gave it.
void CsvImportForm::selectSettings(const CsvSettings& s) {
  filling_ = true;
  DelimiterBox.setItemIndex(indexOf(kDelimiters, s.delimiter));
  QuoteBox.setItemIndex(indexOf(kQuotes, s.quote));
  DecimalBox.setItemIndex(indexOf(kMarks, s.decimalMark));
  HeaderCheck.setChecked(s.headerRow);
  filling_ = false;
  settingsChanged();
}

void CsvImportForm::settingsChanged() {
  if (filling_) return;
  settings_.delimiter = choiceAt(kDelimiters, DelimiterBox.itemIndex());
  settings_.quote = choiceAt(kQuotes, QuoteBox.itemIndex());
  settings_.decimalMark = choiceAt(kMarks, DecimalBox.itemIndex());
  settings_.headerRow = HeaderCheck.checked();
  refreshPreview();
}

void CsvImportForm::refreshPreview() {
  const CsvPreview p = previewCsv(text_, settings_, kPreviewRecords, source_);
  shown_.clear();
  size_t cols = 0;
  for (const auto& r : p.records) cols = std::max(cols, r.size());
  // Without a header row the titles are made up, as many as the widest record has cells: records
  // of 3 and 5 cells get titles numbered 1 to 5.
  if (!settings_.headerRow && !p.records.empty()) {
    std::vector<std::string>& titles = shown_.emplace_back();
    for (size_t c = 0; c < cols; ++c)
      titles.push_back(settings_.untitledPrefix + std::to_string(c + 1));
  }
  // The insertion may move the rows of shown_, so the reference `titles` must be out of scope by
  // now.
  shown_.insert(shown_.end(), p.records.begin(), p.records.end());
  // The grid keeps at least one column and one row; for an empty preview cell() answers with empty
  // text.
  Preview.setColCount(static_cast<int>(std::max<size_t>(cols, 1)));
  Preview.setRowCount(static_cast<int>(std::max<size_t>(shown_.size(), 1)));
  Preview.refresh();
  // The hint shows the whole text where the line cuts it.
  StatusLabel.setHint(p.error);
  // Only the first condition that holds is shown. A decimal mark equal to the delimiter is just a
  // warning, while Skip without a time base also keeps OK from going on.
  if (!p.error.empty()) {
    StatusLabel.setFontColor(colors::Red);
    StatusLabel.setCaption(p.error);
  } else if (settings_.decimalMark == settings_.delimiter) {
    StatusLabel.setFontColor(colors::Red);
    StatusLabel.setCaption(splitWarning_);
  } else if (timing_.missing == MissingValues::Skip && timing_.base.isDefault()) {
    StatusLabel.setFontColor(colors::Red);
    StatusLabel.setCaption(skipNeedsTime_);
  } else {
    StatusLabel.setFontColor(colors::Black);
    StatusLabel.setCaption("");
  }
}

std::string_view CsvImportForm::cell(int col, int row) const {
  // Records may differ in length, so a column past the end of a short row is empty. The view
  // returned points into shown_ and lasts until the next refreshPreview().
  if (row < 0 || col < 0 || static_cast<size_t>(row) >= shown_.size()) return {};
  const auto& r = shown_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? std::string_view(r[static_cast<size_t>(col)])
                                             : std::string_view();
}

void CsvImportForm::OkButtonClick() {
  // The status line says why.
  if (timing_.missing == MissingValues::Skip && timing_.base.isDefault()) return;
  if (!headOnly_) {
    // readCsv() may throw: reading into a local table leaves table_ and accepted_ as they were and
    // never reaches closeModal().
    DataTable read;
    readCsv(text_, settings_, read, source_);
    table_ = std::move(read);
  }
  accepted_ = true;
  if (windows_) windows_->closeModal(*this);
}

void CsvImportForm::CancelButtonClick() {
  accepted_ = false;
  if (windows_) windows_->closeModal(*this);
}

// Takes the width of the widest row, so short rows leave their last cells unset; with no preview
// the table has no rows or columns.
DataTable CsvImportForm::previewTable() const {
  DataTable t;
  size_t cols = 0;
  for (const auto& r : shown_) cols = std::max(cols, r.size());
  t.setColCount(static_cast<int>(cols));
  t.setRowCount(static_cast<int>(shown_.size()));
  for (size_t row = 0; row < shown_.size(); ++row)
    for (size_t col = 0; col < shown_[row].size(); ++col)
      t.setCell(static_cast<int>(col), static_cast<int>(row), shown_[row][col]);
  return t;
}

std::vector<std::string> CsvImportForm::titles() const {
  return shown_.empty() ? std::vector<std::string>() : shown_.front();
}

DataTable CsvImportForm::takeTable() {
  DataTable t = std::move(table_);
  // A moved-from table has no state to rely on; a fresh one makes a second call return an empty
  // table.
  table_ = DataTable();
  return t;
}

void CsvImportForm::setCaptions(const std::vector<std::string>& L) {
  setCaption(addedCaption(L, Caption::ImportDelimitedText));
  DelimiterLabel.setCaption(addedCaption(L, Caption::Delimiter));
  comma_ = addedCaption(L, Caption::Comma);
  semicolon_ = addedCaption(L, Caption::Semicolon);
  tab_ = addedCaption(L, Caption::Tab);
  QuoteLabel.setCaption(addedCaption(L, Caption::Quote));
  none_ = addedCaption(L, Caption::QuoteNone);
  DecimalLabel.setCaption(addedCaption(L, Caption::DecimalMark));
  point_ = addedCaption(L, Caption::Point);
  HeaderCheck.setCaption(addedCaption(L, Caption::HeaderRow));
  PreviewLabel.setCaption(addedCaption(L, Caption::Preview));
  splitWarning_ = addedCaption(L, Caption::MarkIsDelimiter);
  MissingLabel.setCaption(addedCaption(L, Caption::MissingValuesLabel));
  fillMissingChoices(MissingBox, L);
  TimeButton.setCaption(addedCaption(L, Caption::TimeCommand));
  skipNeedsTime_ = addedCaption(L, Caption::SkipNeedsTime);
  OkButton.setCaption(addedCaption(L, Caption::Ok));
  CancelButton.setCaption(addedCaption(L, Caption::Cancel));
  settings_.untitledPrefix = addedCaption(L, Caption::Column) + " ";
  // Comes last because the items are built from the words set above.
  fillBoxes();
}

}  // namespace kaldren
