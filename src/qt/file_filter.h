#pragma once
// Dialog filters in the "Name|*.a;*.b|Name 2|*.c" form turned into Qt's name filters.
// Qt reads a filter's patterns from its last parentheses; the dialog shows the name
// alone (QFileDialog::HideNameFilterDetails), so each filter reads as its text is
// written, never with its patterns a second time.
#include <QString>
#include <QStringList>
#include <string>

namespace kaldren::qt {

// "Excel files|*.xls;*.xlsx|TXT|*.txt" -> {"Excel files (*.xls *.xlsx)", "TXT (*.txt)"}.
// A description without its patterns is kept with "*"; an empty description is its
// patterns as written.
QStringList toQtNameFilters(const std::string& filter);

// What the dialog shows of one of those filters: its description.
QString shownFilterText(const QString& qtFilter);

// The 1-based number of `chosen` among `filters`, named whole or by the text shown;
// `fallback` when it is neither.
int filterNumber(const QStringList& filters, const QString& chosen, int fallback);

}  // namespace kaldren::qt
