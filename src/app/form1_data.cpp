// The data table's grid and the column pickers.
#include <array>

#include "app/form1.h"
#include "data/shown_text.h"

namespace kaldren {

void TForm1::clearTableAndPickers() {
  table_.clear();
  StringGrid1.setColCount(1);
  StringGrid1.setRowCount(1);
  StringGrid1.refresh();
  for (model::ComboBox* c : pickers()) c->clearItems();
}

std::array<model::ComboBox*, 9> TForm1::pickers() {
  const auto five = fiveSchedules.pickers();
  return {&schedule.ComboBox1,
          &phase.ComboBox2,
          &pseudoPhase.ComboBox3,
          &pseudoPhase.ComboBox4,
          five[0],
          five[1],
          five[2],
          five[3],
          five[4]};
}

void TForm1::ZapolnenieComboboxov() {
  const auto all = pickers();
  for (size_t k = 4; k < all.size(); ++k) all[k]->addItem("");
  for (int c = 0; c < table_.colCount(); ++c) {
    // The pickers list what a screen can show of a title; the table keeps it whole.
    const std::string title = shownCell(table_.cell(c, 0));
    for (model::ComboBox* box : all) box->addItem(title);
  }
  for (model::ComboBox* box : all) box->setItemIndex(0);
}

void TForm1::ClearC2C3() {
  phase.clearPage();
  pseudoPhase.clearPage();
}

}  // namespace kaldren
