// "Open data base", the column pickers and the readers the main window calls.
#include <optional>
#include <utility>

#include "app/form1.h"
#include "base/error.h"
#include "data/csv_reader.h"
#include "data/excel_reader.h"
#include "data/file_names.h"
#include "data/ksdb_reader.h"
#include "data/shown_text.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"

namespace kaldren {

namespace {

// The open dialog's filter of delimited text, after the three of the program's own.
constexpr int kCsvFilter = 4;

}  // namespace

void TForm1::OpenActionExecute() {
  if (!services_.dialogs->execute(OpenDialog1)) return;
  const std::string path = OpenDialog1.fileName;
  // What cannot be a table file (gone, a folder, a named pipe that would block the read
  // forever) is refused by the read's own error before the loaded table is emptied.
  if (!services_.files->fileExists(path)) (void)services_.files->readFile(path);
  // Delimited text is read by its dialog into a table of its own before anything of
  // the loaded table is touched: Cancel, or a file the dialog refuses, leaves it.
  std::optional<DataTable> delimited;
  if (OpenDialog1.filterIndex == kCsvFilter) {
    // Named without its folder, as a workbook is: the message must fit the dialog.
    if (!CsvDialog.run(decodeText(services_.files->readFile(path), path), extractFileName(path)))
      return;
    delimited = CsvDialog.takeTable();
  }
  forgetOpenedFile();
  if (st_.DataLoaded) {
    ClearAction.execute();  // only while Clear is enabled
    clearTableAndPickers();
    RedoAction.setEnabled(false);
    // The old file is gone from the window: if the new one cannot be read, the title
    // must not name a file that is not open.
    setCaption(kMainCaption);
  }
  switch (OpenDialog1.filterIndex) {
    case 1:
      importExcel(path);
      break;
    case 2:
      readKsdb(path);
      break;
    case 3:
      readTxt(path);
      break;
    case kCsvFilter:
      adoptTable(std::move(*delimited));
      break;
    default:
      break;
  }
  ZapolnenieComboboxov();
  for (ChartPage* p : chartPages()) p->constructButton().setEnabled(true);
  st_.DataLoaded = true;
  setCaptionForFile(path);
  Form4->GroupBox3.setEnabled(true);
  st_.ScheduleHistory.clear();
  st_.ProjectFileName.clear();
  SaveProjectasAction.setEnabled(true);
  ClearC2C3();
  fileOpened(path, readerOfOpenFilter(OpenDialog1.filterIndex));
}

void TForm1::clearTableAndPickers() {
  table_.clear();
  StringGrid1.setColCount(1);
  StringGrid1.setRowCount(1);
  StringGrid1.refresh();
  for (model::ComboBox* c : pickers()) c->clearItems();
}

std::vector<model::ComboBox*> TForm1::pickers() {
  std::vector<model::ComboBox*> all;
  for (ChartPage* p : chartPages())
    for (model::ComboBox* c : p->columnPickers()) all.push_back(c);
  return all;
}

void TForm1::ZapolnenieComboboxov() {
  for (ChartPage* p : chartPages())
    if (p->pickersStartEmpty())
      for (model::ComboBox* c : p->columnPickers()) c->addItem("");
  const auto all = pickers();
  for (int c = 0; c < table_.colCount(); ++c) {
    // The pickers list what a screen can show of a title; the table keeps it whole.
    const std::string title = shownCell(table_.cell(c, 0));
    for (model::ComboBox* box : all) box->addItem(title);
  }
  for (model::ComboBox* box : all) box->setItemIndex(0);
}

namespace {

// Runs a reader and shows the table in the grid afterwards, also when the reader failed
// half way (the grid then shows the emptied table).
// `extraRows` empty rows are shown below the table (a workbook import shows two).
template <class Read>
void readShown(model::StringGrid& grid, const DataTable& t, Read read, int extraRows = 0) {
  struct Show {
    model::StringGrid& grid;
    const DataTable& t;
    int extra;
    bool done = false;
    ~Show() {
      grid.setColCount(t.colCount());
      grid.setRowCount(t.rowCount() + (done ? extra : 0));
      grid.refresh();
    }
  } show{grid, t, extraRows};
  read();
  show.done = true;
}

}  // namespace

void TForm1::readKsdb(const std::string& path) {
  readShown(StringGrid1, table_, [&] {
    kaldren::readKsdb(decodeText(services_.files->readFile(path), path), context_.decimalSeparator,
                      table_, path);
  });
}

void TForm1::readTxt(const std::string& path) {
  readShown(StringGrid1, table_, [&] {
    kaldren::readTxt(decodeText(services_.files->readFile(path), path), table_, path);
  });
}

void TForm1::adoptTable(DataTable table) {
  readShown(StringGrid1, table_, [&] { table_ = std::move(table); });
}

void TForm1::importExcel(const std::string& path) {
  readShown(
      StringGrid1, table_,
      [&] {
        kaldren::readWorkbook(services_.files->readFile(path), context_.decimalSeparator, table_,
                              extractFileName(path));
      },
      2);
}

void TForm1::ClearC2C3() {
  // The page of the chart commands is emptied by Clear, where the window runs it.
  for (ChartPage* p : chartPages())
    if (!p->hasChartCommands()) p->clearPage();
}

}  // namespace kaldren
