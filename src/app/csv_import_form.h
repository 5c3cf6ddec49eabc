#pragma once
// The dialog that opens a delimited text file: the settings detected from its first
// records (delimiter, quote, decimal mark, header row), each changeable, over a live
// preview of the first rows as the table would hold them. The table is read only when
// the user accepts, into a table of the dialog's own, so a cancelled or refused file
// leaves the loaded table as it was. What the columns' missing cells mean, and the
// table's time ("Time…"), are chosen here too and kept with the table read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_reader.h"
#include "data/data_table.h"
#include "data/time_base.h"
#include "model/control.h"
#include "model/form.h"
#include "model/string_grid.h"

namespace kaldren {

class CsvImportForm : public model::Form, private model::GridCells {
 public:
  // Records the preview shows.
  static constexpr size_t kPreviewRecords = 20;

  explicit CsvImportForm(model::Dispatcher* dispatcher, model::WindowService* windows = nullptr);

  model::Label DelimiterLabel{this, "DelimiterLabel"};
  model::ComboBox DelimiterBox{this, "DelimiterBox"};
  model::Label QuoteLabel{this, "QuoteLabel"};
  model::ComboBox QuoteBox{this, "QuoteBox"};
  model::Label DecimalLabel{this, "DecimalLabel"};
  model::ComboBox DecimalBox{this, "DecimalBox"};
  model::CheckBox HeaderCheck{this, "HeaderCheck"};
  model::Label MissingLabel{this, "MissingLabel"};
  model::ComboBox MissingBox{this, "MissingBox"};
  model::Button TimeButton{this, "TimeButton"};
  model::Label PreviewLabel{this, "PreviewLabel"};
  model::StringGrid Preview{this, "Preview", this};
  model::Label StatusLabel{this, "StatusLabel"};
  model::Button OkButton{this, "OkButton"};
  model::Button CancelButton{this, "CancelButton"};

  // Shows the dialog over the decoded `text` of the file `source`, with the settings
  // detected from it; true when the user accepted and the table was read (takeTable()).
  bool run(std::string text, std::string source);
  // As run(), over the first lines of a file too long for a text table (`head`): the
  // preview and the choices are the same, and OK reads nothing; the caller reads the
  // file with settings() and timing().
  bool runOnHead(std::string head, std::string source);
  // Sets the text and the detected settings without showing anything (run() does it
  // first).
  void load(std::string text, std::string source);

  const CsvSettings& settings() const { return settings_; }
  // The controls' state as settings; the preview follows every change.
  void selectSettings(const CsvSettings& s);
  // The table read by OK; the dialog keeps nothing of it afterwards.
  DataTable takeTable();
  // How the table read is timed and its missing cells read (the default for each new
  // file).
  const TableTiming& timing() const { return timing_; }
  void setTimeBase(const TimeBase& base) { timing_.base = base; }
  // The preview as a table (titles in row 0), and its column titles, for the time
  // dialog's own preview.
  DataTable previewTable() const;
  std::vector<std::string> titles() const;
  // "Time…": set by the window, which asks the time dialog.
  std::function<void()> onTime;

  // Reads the whole text with the chosen settings; a refused text throws (the message
  // names the line) and the dialog stays open. On success the dialog closes.
  void OkButtonClick();
  void CancelButtonClick();

  // The captions in the window's language (English where `lines` lack them).
  void setCaptions(const std::vector<std::string>& lines);

  // What the preview grid shows, as the table would hold it.
  std::string_view cell(int col, int row) const override;

 private:
  // Shows the dialog over the text loaded; true when the user accepted.
  bool show();
  void settingsChanged();
  void refreshPreview();
  void fillBoxes();

  model::WindowService* windows_;
  std::string text_, source_;
  CsvSettings settings_;
  std::vector<std::vector<std::string>> shown_;  // rows of the preview, titles first
  DataTable table_;
  bool accepted_ = false;
  bool headOnly_ = false;  // the text is the file's first lines only
  bool filling_ = false;   // the program sets the controls: no preview per control
  // Captions of the choices, in the window's language.
  std::string comma_, semicolon_, tab_, none_, point_, splitWarning_, skipNeedsTime_;
  TableTiming timing_;
};

}  // namespace kaldren
