#pragma once
// Dialog filters in the "Name|*.a;*.b|Name 2|*.c" form turned into Qt's name filters.
#include <QString>
#include <QStringList>
#include <string>

namespace kaldren::qt {

// "Excel files|*.xls;*.xlsx|TXT|*.txt" -> {"Excel files (*.xls *.xlsx)", "TXT (*.txt)"}.
// A description without its patterns is kept with "*".
QStringList toQtNameFilters(const std::string& filter);

// The 1-based number of `chosen` among `filters`; `fallback` when it is not one of them.
int filterNumber(const QStringList& filters, const QString& chosen, int fallback);

}  // namespace kaldren::qt
