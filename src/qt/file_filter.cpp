#include "qt/file_filter.h"

#include "qt/qt_text.h"

namespace kaldren::qt {

namespace {
const QString kPatternsOpen = QStringLiteral(" (");
}  // namespace

QStringList toQtNameFilters(const std::string& filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QStringList parts = toQ(filter).split(QLatin1Char('|'));
  for (int i = 0; i < parts.size(); i += 2) {
    const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    QStringList globs;
    for (const QString& g : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      globs << g.trimmed();
    globs.removeAll(QString());
    if (globs.isEmpty()) globs << QStringLiteral("*");
    QString name = parts[i].trimmed();
    if (name.isEmpty()) name = patterns;
    // Qt reads the patterns from the last parentheses, so a name that has its own
    // parentheses is still fine as long as ours come last.
    out << name + kPatternsOpen + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

QString shownFilterText(const QString& qtFilter) {
  const int open = qtFilter.lastIndexOf(kPatternsOpen);
  return open < 0 ? qtFilter : qtFilter.left(open);
}

int filterNumber(const QStringList& filters, const QString& chosen, int fallback) {
  for (int i = 0; i < filters.size(); ++i)
    if (filters[i] == chosen || shownFilterText(filters[i]) == chosen) return i + 1;
  return fallback;
}

}  // namespace kaldren::qt
