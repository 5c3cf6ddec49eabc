#include "qt/chart_legend.h"

#include <qwt_graphic.h>
#include <qwt_legend_data.h>
#include <qwt_legend_label.h>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_text.h>

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kaldren::qt {

namespace {

QString wholeTitle(const QwtLegendLabel& label) { return label.data().title().text(); }

// What an entry needs beside its text: line symbol, spacing, margins.
int entryOverhead(const QwtLegendLabel& label) {
  return label.sizeHint().width() -
         QFontMetrics(label.font()).horizontalAdvance(label.text().text());
}

// `text` broken into lines of at most `width` pixels: at its spaces, and within a word
// only where the word alone is wider than a line.
QStringList wrapped(const QString& text, const QFont& font, qreal width) {
  const QFontMetricsF fm(font);
  QStringList lines;
  QString line;
  for (QString word : text.split(QChar(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QChar(' ') + word;
    if (fm.horizontalAdvance(joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    // A word longer than a line: as much of it as fits on each.
    while (word.size() > 1 && fm.horizontalAdvance(word) > width) {
      int fits = 1;
      while (fits < word.size() && fm.horizontalAdvance(word.left(fits + 1)) <= width) ++fits;
      lines << word.left(fits);
      word.remove(0, fits);
    }
    line = word;
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

// The widest thing a line of `text` must hold: its widest word, or all of it.
int widest(const QString& text, const QFont& font, bool words) {
  const QFontMetricsF fm(font);
  if (!words) return static_cast<int>(std::ceil(fm.horizontalAdvance(text)));
  qreal w = 0;
  for (const QString& word : text.split(QChar(' '), Qt::SkipEmptyParts))
    w = std::max(w, fm.horizontalAdvance(word));
  return static_cast<int>(std::ceil(w));
}

// The height of an entry whose title takes `lines`: the screen's entry, taller by the
// lines past the first.
int entryHeight(const QwtLegendLabel& label, const QStringList& lines) {
  QwtText one = label.text();
  one.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs);
  QwtText all = one;
  all.setText(lines.join(QChar('\n')));
  const double extra = all.textSize(label.font()).height() - one.textSize(label.font()).height();
  return label.sizeHint().height() + std::max(0, static_cast<int>(std::ceil(extra)));
}

}  // namespace

ChartLegend::ChartLegend(bool beside, QWidget* parent) : QwtLegend(parent), beside_(beside) {
  setDefaultItemMode(QwtLegendData::ReadOnly);
  // Above the plot the entries stand in one column, titles only. A title wider than the
  // plot runs out at its right edge, with no scroll bar over it, and is whole in its tip.
  if (!beside_) {
    setMaxColumns(1);
    if (auto* view = findChild<QAbstractScrollArea*>())
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
}

bool ChartLegend::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto* e = static_cast<QMouseEvent*>(event);
    if (w && e->button() == Qt::LeftButton && w->rect().contains(e->pos()))
      emit picked(itemInfo(w));
  }
  return QwtLegend::eventFilter(watched, event);
}

void ChartLegend::resizeEvent(QResizeEvent* event) {
  QwtLegend::resizeEvent(event);
  if (!beside_) tipTitlesCutByTheWidth();
}

void ChartLegend::tipTitlesCutByTheWidth() {
  for (QwtLegendLabel* label : contentsWidget()->findChildren<QwtLegendLabel*>()) {
    const bool cut = label->sizeHint().width() + frameOverhead() > width();
    label->setToolTip(cut ? wholeTitle(*label) : QString());
  }
}

QMargins ChartLegend::entryMargins() const {
  QMargins m(frameWidth(), frameWidth(), frameWidth(), frameWidth());
  if (const QLayout* l = contentsWidget()->layout()) m += l->contentsMargins();
  return m;
}

int ChartLegend::frameOverhead() const {
  const QMargins m = entryMargins();
  return m.left() + m.right();
}

int ChartLegend::fixedWidth() const {
  return QFontMetrics(font()).averageCharWidth() * kSideChars + frameOverhead();
}

QSize ChartLegend::screenHint() const {
  const QSize natural = QwtLegend::sizeHint();
  if (!beside_) return natural;
  return {fixedWidth(), natural.height()};
}

QSize ChartLegend::sizeHint() const {
  if (!inPicture()) return screenHint();
  const int w = pictureWidth();
  return {w, pictureHeight(w)};
}

int ChartLegend::heightForWidth(int width) const {
  return inPicture() ? pictureHeight(width) : QwtLegend::heightForWidth(width);
}

// Beside the plot the legend keeps its room even without entries: the first curve's
// title would otherwise narrow the canvas.
bool ChartLegend::isEmpty() const { return beside_ ? false : QwtLegend::isEmpty(); }

void ChartLegend::updateWidget(QWidget* widget, const QwtLegendData& entry) {
  QwtLegend::updateWidget(widget, entry);
  auto* label = qobject_cast<QwtLegendLabel*>(widget);
  if (!label) return;
  // Installed once: a second install would only move the filter to the front.
  if (!label->property("kaldrenPick").toBool()) {
    label->setProperty("kaldrenPick", true);
    label->installEventFilter(this);
  }
  if (!beside_) {
    tipTitlesCutByTheWidth();
    return;
  }
  const QString full = entry.title().text();
  const QFontMetrics fm(label->font());
  const int room = fixedWidth() - frameOverhead() - entryOverhead(*label);
  if (fm.horizontalAdvance(full) <= room) {
    label->setToolTip(QString());
    return;
  }
  QwtText cut = label->text();
  cut.setText(fm.elidedText(full, Qt::ElideRight, std::max(room, 0)));
  label->setText(cut);
  label->setToolTip(full);
}

std::vector<const QwtLegendLabel*> ChartLegend::labels() const {
  std::vector<const QwtLegendLabel*> out;
  const QLayout* l = contentsWidget()->layout();
  for (int i = 0; l && i < l->count(); ++i)
    if (const auto* label = qobject_cast<const QwtLegendLabel*>(l->itemAt(i)->widget()))
      out.push_back(label);
  return out;
}

std::vector<QStringList> ChartLegend::pictureLines(int width) const {
  std::vector<QStringList> out;
  for (const QwtLegendLabel* l : labels())
    out.push_back(wrapped(wholeTitle(*l), l->font(), width - frameOverhead() - entryOverhead(*l)));
  return out;
}

bool ChartLegend::cutsTitles(int width) const {
  const auto ls = labels();
  const auto lines = pictureLines(width);
  for (size_t i = 0; i < ls.size(); ++i)
    if (lines[i].size() > 1 || ls[i]->text().text() != wholeTitle(*ls[i])) return true;
  return false;
}

bool ChartLegend::inPicture() const {
  if (pictureRoom_.isEmpty()) return false;
  const int room = static_cast<int>(std::floor(pictureRoom_.width()));
  return cutsTitles(std::min(screenHint().width(), room));
}

int ChartLegend::pictureHeight(int width) const {
  const QMargins m = entryMargins();
  const QLayout* l = contentsWidget()->layout();
  const int spacing = l ? std::max(l->spacing(), 0) : 0;
  const auto ls = labels();
  const auto lines = pictureLines(width);
  int h = m.top() + m.bottom();
  for (size_t i = 0; i < ls.size(); ++i) h += (i ? spacing : 0) + entryHeight(*ls[i], lines[i]);
  return h;
}

int ChartLegend::pictureWidth() const {
  const int screen = screenHint().width();
  const int most = std::max(screen, static_cast<int>(std::floor(pictureRoom_.width())));
  // Beside the plot a title may take more lines, above it the legend grows to its titles.
  int need = screen;
  for (const QwtLegendLabel* l : labels())
    need = std::max(
        need, frameOverhead() + entryOverhead(*l) + widest(wholeTitle(*l), l->font(), beside_));
  int w = std::min(need, most);
  // Wider still where the wrapped entries would not fit in the legend's height: the
  // narrowest legend whose entries fit, or all the room there is.
  const double tall = pictureRoom_.height();
  if (pictureHeight(w) <= tall) return w;
  if (pictureHeight(most) > tall) return most;
  int hi = most;
  while (w < hi) {
    const int mid = w + (hi - w) / 2;
    if (pictureHeight(mid) <= tall)
      hi = mid;
    else
      w = mid + 1;
  }
  return hi;
}

void ChartLegend::renderLegend(QPainter* painter, const QRectF& rect, bool fillBackground) const {
  const int width = static_cast<int>(std::floor(rect.width()));
  if (!cutsTitles(width)) {
    QwtLegend::renderLegend(painter, rect, fillBackground);
    return;
  }
  if (fillBackground && (autoFillBackground() || testAttribute(Qt::WA_StyledBackground)))
    QwtPainter::drawBackgound(painter, rect, this);
  const QMargins m = entryMargins();
  const QRectF inner = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  const QLayout* l = contentsWidget()->layout();
  const int spacing = l ? std::max(l->spacing(), 0) : 0;
  const auto ls = labels();
  const auto lines = pictureLines(width);
  painter->save();
  painter->setClipRect(rect, Qt::IntersectClip);
  double y = inner.top();
  for (size_t i = 0; i < ls.size(); ++i) {
    const QwtLegendLabel& label = *ls[i];
    const QRectF entry(inner.left(), y, inner.width(), entryHeight(label, lines[i]));
    // As Qwt draws an entry: the line symbol after the margin, beside the first line,
    // and the title two spacings after it.
    const QwtGraphic& icon = label.data().icon();
    const QSizeF size = icon.defaultSize();
    const double firstLine = entry.top() + label.sizeHint().height() / 2.0;
    const QRectF iconRect(entry.left() + label.margin(), firstLine - size.height() / 2,
                          std::max(size.width(), 0.0), std::max(size.height(), 0.0));
    if (!icon.isNull()) icon.render(painter, iconRect, Qt::KeepAspectRatio);
    QwtText title = label.text();
    title.setText(lines[i].join(QChar('\n')));
    title.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs);
    QRectF titleRect = entry;
    titleRect.setLeft(iconRect.right() + 2 * label.spacing());
    painter->setFont(label.font());
    title.draw(painter, titleRect);
    y = entry.bottom() + spacing;
  }
  painter->restore();
}

void ChartPlotLayout::activate(const QwtPlot* plot, const QRectF& rect, Options options) {
  const auto* legend = qobject_cast<const ChartLegend*>(plot ? plot->legend() : nullptr);
  const bool picture = legend && (options & IgnoreScrollbars) && !(options & IgnoreLegend);
  if (picture) {
    const bool beside =
        legendPosition() == QwtPlot::LeftLegend || legendPosition() == QwtPlot::RightLegend;
    legend->setPictureRoom(beside ? QSizeF(rect.width() * legendRatio(), rect.height())
                                  : QSizeF(rect.width(), rect.height() * legendRatio()));
  }
  QwtPlotLayout::activate(plot, rect, options);
  if (picture) legend->setPictureRoom(QSizeF());
}

}  // namespace kaldren::qt
