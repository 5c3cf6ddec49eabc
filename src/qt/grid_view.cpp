#include "qt/grid_view.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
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

GridModel* GridView::windowedModel() const {
  auto* m = qobject_cast<GridModel*>(model());
  return m && m->windowed() ? m : nullptr;
}

int GridView::fullRows() const {
  return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

int GridView::firstGridRow() const {
  const GridModel* m = windowedModel();
  return m ? m->firstRow() : 0;
}

int GridView::gridRowAt(int y) const {
  const int row = rowAt(y);
  return row < 0 ? -1 : firstGridRow() + row;
}

void GridView::updateGeometries() {
  GridModel* m = windowedModel();
  // The table view sets the scroll bar for the rows it holds: no move of the window.
  settingBar_ = m != nullptr;
  QTableView::updateGeometries();
  settingBar_ = false;
  if (!m) return;
  // One row more than fit whole: the one cut at the bottom shows too.
  const int full = fullRows();
  m->setWindow(m->firstRow(), full + 1);
  settingBar_ = true;
  verticalScrollBar()->setRange(0, std::max(0, m->gridRows() - full));
  verticalScrollBar()->setPageStep(full);
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(m->firstRow());
  settingBar_ = false;
}

void GridView::scrollContentsBy(int dx, int dy) {
  if (!windowedModel()) {
    QTableView::scrollContentsBy(dx, dy);
    return;
  }
  // The rows stay where they are; the window moves under them.
  if (dx) QTableView::scrollContentsBy(dx, 0);
  if (dy && !settingBar_) moveWindow(verticalScrollBar()->value());
}

void GridView::scrollToGridRow(int row) {
  if (windowedModel()) verticalScrollBar()->setValue(row);
}

void GridView::moveWindow(int first) {
  GridModel* m = windowedModel();
  const QModelIndex current = currentIndex();
  const int row = current.isValid() ? m->firstRow() + current.row() : -1;
  m->setWindow(first, m->windowRows());
  if (verticalScrollBar()->value() != m->firstRow()) verticalScrollBar()->setValue(m->firstRow());
  if (row < 0) return;
  const int shown = row - m->firstRow();
  if (shown >= 0 && shown < m->rowCount())
    selectionModel()->setCurrentIndex(m->index(shown, current.column()),
                                      QItemSelectionModel::ClearAndSelect);
  else
    selectionModel()->clear();
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Row 0 of a window is always shown: only the columns scroll to the cell.
  if (windowedModel() && index.isValid()) {
    QTableView::scrollTo(model()->index(0, index.column()), hint);
    return;
  }
  QTableView::scrollTo(index, hint);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  GridModel* m = windowedModel();
  const QModelIndex current = currentIndex();
  if (!m || !current.isValid()) return QTableView::moveCursor(action, modifiers);
  const int full = fullRows();
  const int col = current.column();
  const int last = m->gridRows() - 1;
  int row = m->firstRow() + std::min(current.row(), full - 1);
  switch (action) {
    case MoveDown:
      row = std::min(row + 1, last);
      break;
    case MoveUp:
      row = std::max(row - 1, 0);
      break;
    case MovePageDown:
      row = std::min(row + full, last);
      break;
    case MovePageUp:
      row = std::max(row - full, 0);
      break;
    case MoveHome:
    case MoveEnd:
      if (!(modifiers & Qt::ControlModifier)) return QTableView::moveCursor(action, modifiers);
      row = action == MoveHome ? 0 : last;
      break;
    default:
      return QTableView::moveCursor(action, modifiers);
  }
  // The window follows the cursor so that its row is shown whole.
  int first = m->firstRow();
  if (row < first) first = row;
  if (row > first + full - 1) first = row - full + 1;
  if (first != m->firstRow()) {
    selectionModel()->clear();
    verticalScrollBar()->setValue(first);
  }
  return m->index(row - m->firstRow(), col);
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
  // A window scrolled down is read at the top for a moment: row 0 is the title.
  GridModel* m = windowedModel();
  const int first = m ? m->firstRow() : 0;
  if (first) m->setWindow(0, m->windowRows());
  const QModelIndex title = model()->index(0, column);
  // What the delegate needs to paint the title uncut, and the grid line.
  int w = itemDelegate(title)->sizeHint(viewOptions(), title).width() + (showGrid() ? 1 : 0);
  if (first) m->setWindow(first, m->windowRows());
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
