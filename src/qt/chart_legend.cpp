#include "qt/chart_legend.h"

#include <qwt_legend_data.h>
#include <qwt_legend_label.h>
#include <qwt_text.h>

#include <QFontMetrics>
#include <QLayout>
#include <algorithm>

namespace kaldren::qt {

ChartLegend::ChartLegend(bool beside, QWidget* parent) : QwtLegend(parent), beside_(beside) {
  setDefaultItemMode(QwtLegendData::ReadOnly);
  // Above the plot the entries stand in one column, titles only.
  if (!beside_) setMaxColumns(1);
}

int ChartLegend::frameOverhead() const {
  int w = 2 * frameWidth();
  if (const QLayout* l = contentsWidget()->layout()) {
    const QMargins m = l->contentsMargins();
    w += m.left() + m.right();
  }
  return w;
}

int ChartLegend::fixedWidth() const {
  return QFontMetrics(font()).averageCharWidth() * kSideChars + frameOverhead();
}

QSize ChartLegend::sizeHint() const {
  const QSize natural = QwtLegend::sizeHint();
  if (!beside_) return natural;
  return {fixedWidth(), natural.height()};
}

// Beside the plot the legend keeps its room even without entries: the first curve's
// title would otherwise narrow the canvas.
bool ChartLegend::isEmpty() const { return beside_ ? false : QwtLegend::isEmpty(); }

void ChartLegend::updateWidget(QWidget* widget, const QwtLegendData& entry) {
  QwtLegend::updateWidget(widget, entry);
  auto* label = qobject_cast<QwtLegendLabel*>(widget);
  if (!beside_ || !label) return;
  const QString full = entry.title().text();
  const QFontMetrics fm(label->font());
  // What the entry needs beside its text: line symbol, spacing, margins.
  const int entryOverhead = label->sizeHint().width() - fm.horizontalAdvance(full);
  const int room = fixedWidth() - frameOverhead() - entryOverhead;
  if (fm.horizontalAdvance(full) <= room) {
    label->setToolTip(QString());
    return;
  }
  QwtText cut = label->text();
  cut.setText(fm.elidedText(full, Qt::ElideRight, std::max(room, 0)));
  label->setText(cut);
  label->setToolTip(full);
}

}  // namespace kaldren::qt
