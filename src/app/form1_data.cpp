// The data table's grid and the column pickers.
#include <array>

#include "app/form1.h"
#include "data/shown_text.h"

namespace kaldren {

void TForm1::setLongTable(std::unique_ptr<LongTable> table, char mark) {
  longTable_ = std::move(table);
  tableCells_.showLong(longTable_.get(), mark);
}

void TForm1::clearTableAndPickers() {
  table_.clear();
  setLongTable(nullptr);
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

void TForm1::ClearC2C3() {
  // The page of the chart commands is emptied by Clear, where the window runs it.
  for (ChartPage* p : chartPages())
    if (!p->hasChartCommands()) p->clearPage();
}

}  // namespace kaldren
