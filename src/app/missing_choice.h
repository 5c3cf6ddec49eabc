#pragma once
// The choice of what a column's empty, "NaN", "NA" and "-" cells mean, as the import
// dialogs offer it: a list in the order of MissingValues, and the text the Data Base page
// shows of a table's timing.
#include <string>
#include <vector>

#include "data/time_base.h"
#include "model/control.h"

namespace kaldren {

// Fills `box` with the choices in the window's language, keeping its selection (the
// first, "end the column", when it had none).
void fillMissingChoices(model::ComboBox& box, const std::vector<std::string>& lines);
MissingValues missingChoice(const model::ComboBox& box);
void selectMissingChoice(model::ComboBox& box, MissingValues m);

// "Time: …. Missing values: …." for the Data Base page, the columns named by `titles`.
std::string timingText(const TableTiming& timing, const std::vector<std::string>& titles,
                       const std::vector<std::string>& lines);

}  // namespace kaldren
