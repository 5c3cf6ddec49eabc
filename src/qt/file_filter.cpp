#include "qt/file_filter.h"

#include "qt/qt_text.h"

namespace kaldren::qt {

QStringList toQtNameFilters(const std::string& filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QStringList parts = toQ(filter).split(QLatin1Char('|'));
  for (int i = 0; i < parts.size(); i += 2) {
    const QString name = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    QStringList globs;
    for (const QString& g : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      globs << g.trimmed();
    if (globs.isEmpty()) globs << QStringLiteral("*");
    // Qt reads the patterns from the parentheses, so a name that has its own
    // parentheses is still fine as long as ours come last.
    out << name + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

int filterNumber(const QStringList& filters, const QString& chosen, int fallback) {
  const int i = filters.indexOf(chosen);
  return i < 0 ? fallback : i + 1;
}

}  // namespace kaldren::qt
