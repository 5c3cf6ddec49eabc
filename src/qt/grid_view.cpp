#include "qt/grid_view.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

namespace kaldren::qt {

namespace {

// A cell's text as a tip, never read as markup. A long one is broken into lines no wider
// than `width` pixels in the tip's font (a shown cell may have a thousand characters,
// which on one line would run far past the screen's edge): after a blank where there is
// one, else anywhere, as a title without blanks has nowhere else to break. Every
// character stays in the tip.
QString tipText(const QString& text, int width) {
  const QFontMetrics fm(QToolTip::font());
  QStringList lines;
  int from = 0, blank = -1, used = 0;
  for (int k = 0; k < text.size(); ++k) {
    const int w = fm.horizontalAdvance(text[k]);
    if (used + w > width && k > from) {
      // Break after the last blank of the line, or before this character.
      const int end = blank >= from ? blank + 1 : k;
      lines << text.mid(from, end - from).toHtmlEscaped();
      from = end;
      blank = -1;
      used = fm.horizontalAdvance(text.mid(from, k - from));
    }
    if (text[k] == QLatin1Char(' ')) blank = k;
    used += w;
  }
  lines << text.mid(from).toHtmlEscaped();
  return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
         QStringLiteral("</p>");
}

// Lines of a tip: eighty characters, or less on a narrow screen.
int tipWidth(const QWidget* over) {
  const QFontMetrics fm(QToolTip::font());
  int w = fm.averageCharWidth() * 80;
  if (const QScreen* screen = over->screen())
    w = std::min(w, screen->availableGeometry().width() * 3 / 4);
  return std::max(w, fm.averageCharWidth() * 10);
}

}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
  // The cursor changes over a border while no button is held.
  viewport()->setMouseTracking(true);
  horizontalHeader()->setMinimumSectionSize(kMinColumnWidth);
}

void GridView::reset() {
  QTableView::reset();
  dragged_ = -1;
  borderPress_ = false;
  // Another table: its columns start again at the default width (the header keeps the
  // old widths across a reset).
  horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
}

int GridView::borderAt(int x) const {
  const int columns = model() ? model()->columnCount() : 0;
  if (columns == 0) return -1;
  int c = columnAt(x);
  if (c < 0) c = x < 0 ? 0 : columns - 1;  // beyond the last column: its border
  const int left = columnViewportPosition(c);
  const int right = left + columnWidth(c);
  if (std::abs(x - right) <= kGrabDistance) return c;
  // Just right of a border: the column on the left is the one sized.
  if (c > 0 && std::abs(x - left) <= kGrabDistance) return c - 1;
  return -1;
}

int GridView::titleWidth(int column) const {
  if (!model() || column < 0 || column >= model()->columnCount()) return kMinColumnWidth;
  const QModelIndex title = model()->index(0, column);
  // What the delegate needs to paint the title uncut, and the grid line.
  int w = itemDelegate(title)->sizeHint(viewOptions(), title).width() + (showGrid() ? 1 : 0);
  // A title longer than the view would push the next border out of reach; its tip shows it.
  w = std::min(w, std::max(viewport()->width(), horizontalHeader()->defaultSectionSize()));
  return std::max(w, kMinColumnWidth);
}

bool GridView::isCut(const QModelIndex& index) const {
  if (!index.isValid()) return false;
  const int needed = itemDelegate(index)->sizeHint(viewOptions(), index).width();
  return needed > visualRect(index).width();
}

bool GridView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (mouse(event)) return true;
      break;
    case QEvent::Leave:
      if (dragged_ < 0) viewport()->unsetCursor();
      break;
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = indexAt(help->pos());
      if (isCut(index))
        QToolTip::showText(help->globalPos(),
                           tipText(index.data().toString(), tipWidth(viewport())), viewport(),
                           visualRect(index));
      else
        QToolTip::hideText();
      return true;
    }
    default:
      break;
  }
  return QTableView::viewportEvent(event);
}

// Sizing a column by its border; true when the event was the border's and is used up.
bool GridView::mouse(QEvent* event) {
  auto* m = static_cast<QMouseEvent*>(event);
  const int x = m->pos().x();
  switch (event->type()) {
    case QEvent::MouseMove:
      if (dragged_ >= 0) {
        horizontalHeader()->resizeSection(
            dragged_, std::max(kMinColumnWidth, dragStartWidth_ + x - dragStartX_));
        return true;
      }
      if (m->buttons() == Qt::NoButton) {
        if (borderAt(x) >= 0)
          viewport()->setCursor(Qt::SplitHCursor);
        else
          viewport()->unsetCursor();
      }
      return false;
    case QEvent::MouseButtonPress: {
      if (m->button() != Qt::LeftButton) return false;
      const int c = borderAt(x);
      if (c < 0) return false;
      dragged_ = c;
      borderPress_ = true;
      dragStartX_ = x;
      dragStartWidth_ = columnWidth(c);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!borderPress_ || m->button() != Qt::LeftButton) return false;
      borderPress_ = false;
      dragged_ = -1;
      if (borderAt(x) < 0) viewport()->unsetCursor();
      return true;
    case QEvent::MouseButtonDblClick: {
      if (m->button() != Qt::LeftButton) return false;
      const int c = borderAt(x);
      if (c < 0) return false;
      dragged_ = -1;
      borderPress_ = true;  // its release is the border's too
      horizontalHeader()->resizeSection(c, titleWidth(c));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kaldren::qt
