#include "qt/chart_cursors.h"

#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_widget_overlay.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/captions.h"
#include "model/chart.h"
#include "model/chart_palette.h"
#include "model/cursor_pair.h"
#include "qt/chart_binder.h"
#include "qt/chart_zoomer.h"
#include "qt/qt_color.h"

namespace kaldren::qt {

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

constexpr int kMargin = 6;  // between the box and the canvas' edge
constexpr int kPad = 4;     // inside the box
constexpr int kColumnGap = 10;

}  // namespace

class CursorOverlay : public QwtWidgetOverlay {
 public:
  CursorOverlay(QWidget* canvas, const ChartCursors& cursors)
      : QwtWidgetOverlay(canvas), cursors_(cursors) {
    setObjectName("cursorOverlay");
  }

 protected:
  void drawOverlay(QPainter* painter) const override { cursors_.draw(*painter); }
  QRegion maskHint() const override { return cursors_.covered(); }

 private:
  const ChartCursors& cursors_;
};

// Where the parts of the overlay go on the canvas.
struct ChartCursors::Layout {
  struct Line {
    int k, x;
    QRect tag;  // the box with the cursor's number at the top of its line
  };
  std::vector<Line> lines;
  QRect box;                 // the readout; empty without one
  std::vector<int> columns;  // left edge of each column of the readout
  int rowHeight = 0;
  QFont font, bold, italic;
};

ChartCursors::ChartCursors(ChartPlot& plot, model::CursorPair& pair)
    : QObject(&plot),
      plot_(plot),
      pair_(pair),
      overlay_(new CursorOverlay(plot.canvas(), *this)),
      escape_(
          new QShortcut(QKeySequence(Qt::Key_Escape), &plot, nullptr, nullptr, Qt::WindowShortcut)),
      menu_(new QMenu(&plot)) {
  menu_->setObjectName("readoutMenu");
  menu_->addAction(QString::fromStdString(std::string(english(Caption::CopyReadout))), this,
                   [this] { copyReadout(); });
  overlay_->hide();
  escape_->setEnabled(false);
  connect(escape_, &QShortcut::activated, this, [this] { plot_.chart().userRemoveCursors(); });
  QWidget* canvas = plot_.canvas();
  // Escape reaches the canvas once a click has given it the focus.
  if (canvas->focusPolicy() == Qt::NoFocus) canvas->setFocusPolicy(Qt::ClickFocus);
  // Installed after the zoomer's, so a gesture is seen here first.
  canvas->installEventFilter(this);

  auto alive = alive_;
  movedSlot_ = pair_.moved.connect([this, alive] {
    if (*alive) follow();
  });
  readoutSlot_ = pair_.readoutChanged.connect([this, alive](const model::Chart* c) {
    if (*alive && c == &plot_.chart()) repaint();
  });
  // The zoomer may be enabled again, which puts its filter first: stay before it.
  chartSlot_ = plot_.chart().changed.connect([this, alive] {
    if (*alive) plot_.canvas()->installEventFilter(this);
  });
  // A zoom, a pan or new axes move the lines.
  connect(plot_.axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
          [this] { repaint(); });
  follow();
}

ChartCursors::~ChartCursors() {
  *alive_ = false;
  pair_.moved.disconnect(movedSlot_);
  pair_.readoutChanged.disconnect(readoutSlot_);
  plot_.chart().changed.disconnect(chartSlot_);
  // The overlay draws from this object: it goes first.
  delete overlay_;
  delete escape_;
}

QWidget* ChartCursors::overlay() const { return overlay_; }

void ChartCursors::setCopyCaption(const QString& text) { menu_->actions().front()->setText(text); }

void ChartCursors::copyReadout() const {
  if (QClipboard* c = QGuiApplication::clipboard())
    c->setText(toQ(pair_.readout(plot_.chart()).text()));
}

void ChartCursors::follow() {
  const bool shown = pair_.shown();
  // Hover shapes need the moves without a button; only while there is a line to grip.
  plot_.canvas()->setMouseTracking(shown);
  escape_->setEnabled(shown && !pair_.charts().empty() && pair_.charts().front() == &plot_.chart());
  if (!shown) {
    drag_ = -1;
    hover(-1000);
  }
  repaint();
}

void ChartCursors::repaint() {
  // Only what there is to draw covers the canvas; an overlay over nothing stays hidden.
  const bool show = pair_.shown() && !covered().isEmpty();
  if (!show) {
    overlay_->hide();
    return;
  }
  overlay_->show();
  overlay_->updateOverlay();
}

double ChartCursors::xAt(int px) const {
  return plot_.canvasMap(QwtPlot::xBottom).invTransform(px);
}

bool ChartCursors::drawn() const {
  for (const auto& s : plot_.chart().series())
    if (s->visible() && s->count() > 0) return true;
  return false;
}

std::optional<int> ChartCursors::column(int k) const {
  const std::optional<double> x = pair_.position(k);
  // A chart of the pair that has drawn nothing has no time axis of the others' (an
  // empty "5 Schedules" chart keeps its own range): no line there, and no click.
  if (!x || !drawn()) return std::nullopt;
  const double px = plot_.canvasMap(QwtPlot::xBottom).transform(*x);
  const QRect r = plot_.canvas()->contentsRect();
  if (!std::isfinite(px) || px < r.left() - 0.5 || px > r.right() + 0.5) return std::nullopt;
  return static_cast<int>(std::lround(px));
}

int ChartCursors::gripAt(int px) const {
  int best = -1, bestDistance = kGrip + 1;
  for (int k = 0; k < model::CursorPair::kCursors; ++k)
    if (const auto c = column(k); c && std::abs(*c - px) < bestDistance) {
      best = k;
      bestDistance = std::abs(*c - px);
    }
  return best;
}

void ChartCursors::hover(int px, std::optional<QPoint> at) {
  const bool grip = pair_.shown() && (drag_ >= 0 || gripAt(px) >= 0);
  const bool handle =
      pair_.shown() && !grip && (readoutDrag_ || (at && readoutHandle().contains(*at)));
  const int shape = grip ? 1 : handle ? 2 : 0;
  if (shape == gripShape_) return;
  gripShape_ = shape;
  if (shape == 1)
    plot_.canvas()->setCursor(Qt::SplitHCursor);
  else if (shape == 2)
    plot_.canvas()->setCursor(Qt::SizeAllCursor);
  else
    plot_.canvas()->unsetCursor();
}

ChartCursors::Layout ChartCursors::layout() const {
  Layout l;
  const QWidget* canvas = plot_.canvas();
  const QRect area = canvas->contentsRect();
  l.font = canvas->font();
  l.bold = l.font;
  l.bold.setBold(true);
  l.italic = l.font;
  l.italic.setItalic(true);
  const QFontMetrics fm(l.font), fmBold(l.bold);

  double sum = 0;
  for (int k = 0; k < model::CursorPair::kCursors; ++k) {
    const auto c = column(k);
    if (!c) continue;
    const QString tag = QString::number(k + 1);
    const int w = fm.horizontalAdvance(tag) + 2 * kPad;
    // The tag stands right of its line, or left of it at the right edge.
    int left = *c + 2;
    if (left + w > area.right()) left = *c - 2 - w;
    l.lines.push_back({k, *c, QRect(left, area.top() + 2, w, fm.height())});
    sum += *c;
  }

  const model::CursorReadout& r = pair_.readout(plot_.chart());
  if (r.empty()) return l;
  size_t columns = r.header.size();
  for (const auto& row : r.rows) columns = std::max(columns, row.cells.size() + 1);
  std::vector<int> widths(columns, 0);
  auto widen = [&widths](size_t i, int w) { widths[i] = std::max(widths[i], w); };
  for (const auto& row : r.rows) {
    widen(0, fmBold.horizontalAdvance(toQ(row.name)));
    for (size_t i = 0; i < row.cells.size(); ++i)
      widen(i + 1, fm.horizontalAdvance(toQ(row.cells[i])));
  }
  // A heading reaches into the empty headings after it (above the value under a time).
  for (size_t i = 0; i < r.header.size(); ++i) {
    if (r.header[i].empty()) continue;
    size_t span = i + 1;
    int room = widths[i];
    while (span < r.header.size() && r.header[span].empty()) room += kColumnGap + widths[span++];
    const int need = fmBold.horizontalAdvance(toQ(r.header[i]));
    if (need > room) widths[span - 1] += need - room;
  }
  int x = kPad;
  for (int w : widths) {
    l.columns.push_back(x);
    x += w + kColumnGap;
  }
  int width = x - kColumnGap + kPad;
  l.rowHeight = fm.height();
  const int lines = (r.header.empty() ? 0 : 1) + static_cast<int>(r.rows.size());
  int height = lines * l.rowHeight + 2 * kPad;
  const int most = std::max(0, area.width() - 2 * kMargin);
  // The notes, and the hint, are cut to the box at most as wide as the chart.
  for (const std::string& n : r.notes) {
    width = std::max(width, std::min(fm.horizontalAdvance(toQ(n)) + 2 * kPad, most));
    height += l.rowHeight;
  }
  if (!r.hint.empty()) {
    width = std::max(
        width, std::min(QFontMetrics(l.italic).horizontalAdvance(toQ(r.hint)) + 2 * kPad, most));
    height += l.rowHeight;
  }
  width = std::min(width, most);
  // In the upper corner away from the cursors.
  const bool cursorsLeft = !l.lines.empty() && sum / l.lines.size() < area.center().x();
  const int left = cursorsLeft ? area.right() - kMargin - width : area.left() + kMargin;
  l.box = QRect(left, area.top() + kMargin + fm.height(), width, height);
  // Or where the user put it, kept inside the canvas as it shrinks.
  if (readoutAt_) {
    const int atX =
        std::clamp(readoutAt_->x(), area.left(), std::max(area.left(), area.right() + 1 - width));
    const int atY =
        std::clamp(readoutAt_->y(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    l.box.moveTopLeft(QPoint(atX, atY));
  }
  return l;
}

QRect ChartCursors::readoutRect() const { return layout().box; }

QRect ChartCursors::readoutHandle() const {
  const Layout l = layout();
  if (l.box.isEmpty()) return {};
  return QRect(l.box.left(), l.box.top(), l.box.width(),
               std::min(l.box.height(), kPad + l.rowHeight));
}

QRegion ChartCursors::covered() const {
  const Layout l = layout();
  const QRect area = plot_.canvas()->contentsRect();
  QRegion region;
  for (const auto& line : l.lines) {
    region += QRect(line.x - 1, area.top(), 3, area.height());
    region += line.tag.adjusted(-1, -1, 1, 1);
  }
  if (!l.box.isEmpty()) region += l.box.adjusted(-1, -1, 1, 1);
  return region;
}

void ChartCursors::draw(QPainter& p) const {
  const bool dark = plot_.shownDark();
  const model::ChartPalette& look = model::chartPalette(dark);
  auto q = [](model::Color c, int alpha = 255) { return toQColor(c, alpha); };
  const QColor lineColor = q(look.cursorLine), boxFrame = q(look.cursorFrame);
  // The readout's box lets the curves show through a little.
  const QColor boxFill = q(look.cursorFill, 230), hintColor = q(look.cursorHint);
  const QColor ink = q(look.text);
  const Layout l = layout();
  const QRect area = plot_.canvas()->contentsRect();
  p.setFont(l.font);
  for (const auto& line : l.lines) {
    p.setPen(QPen(lineColor, 1, Qt::DashLine));
    p.drawLine(line.x, area.top(), line.x, area.bottom());
    p.setPen(QPen(lineColor, 1));
    p.fillRect(line.tag, q(look.canvas));
    p.drawRect(line.tag.adjusted(0, 0, -1, -1));
    p.drawText(line.tag, Qt::AlignCenter, QString::number(line.k + 1));
  }
  if (l.box.isEmpty()) return;
  const model::CursorReadout& r = pair_.readout(plot_.chart());
  p.fillRect(l.box, boxFill);
  p.setPen(boxFrame);
  p.drawRect(l.box.adjusted(0, 0, -1, -1));
  p.save();
  p.setClipRect(l.box.adjusted(1, 1, -1, -1));
  const QFontMetrics fm(l.font);
  int y = l.box.top() + kPad;
  auto text = [&](size_t column, const std::string& s) {
    if (column >= l.columns.size() || s.empty()) return;
    p.drawText(l.box.left() + l.columns[column], y + fm.ascent(), toQ(s));
  };
  if (!r.header.empty()) {
    p.setFont(l.bold);
    p.setPen(ink);
    for (size_t i = 0; i < r.header.size(); ++i) text(i, r.header[i]);
    y += l.rowHeight;
  }
  for (const auto& row : r.rows) {
    p.setFont(l.bold);
    p.setPen(q(model::curveShade(row.color, dark)));
    text(0, row.name);
    p.setFont(l.font);
    p.setPen(ink);
    for (size_t i = 0; i < row.cells.size(); ++i) text(i + 1, row.cells[i]);
    y += l.rowHeight;
  }
  p.setFont(l.font);
  p.setPen(ink);
  for (const std::string& n : r.notes) {
    p.drawText(l.box.left() + kPad, y + fm.ascent(),
               fm.elidedText(toQ(n), Qt::ElideRight, l.box.width() - 2 * kPad));
    y += l.rowHeight;
  }
  if (!r.hint.empty()) {
    p.setFont(l.italic);
    p.setPen(hintColor);
    const QString hint =
        QFontMetrics(l.italic).elidedText(toQ(r.hint), Qt::ElideRight, l.box.width() - 2 * kPad);
    p.drawText(l.box.left() + kPad, y + fm.ascent(), hint);
  }
  p.restore();
}

bool ChartCursors::onReadout(QPoint at) const {
  return pair_.shown() && readoutRect().contains(at);
}

bool ChartCursors::eventFilter(QObject* watched, QEvent* event) {
  if (!*alive_ || watched != plot_.canvas()) return false;
  model::Chart& chart = plot_.chart();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      // The right button on the readout is its menu's, not the zoom's undoing.
      if (e->button() == Qt::RightButton) return onReadout(e->pos());
      if (e->button() != Qt::LeftButton || !drawn()) return false;
      plot_.canvas()->setFocus(Qt::MouseFocusReason);
      if (const int k = gripAt(e->pos().x()); k >= 0) {
        drag_ = k;
        return true;  // the zoom never sees a press on a cursor line
      }
      if (const QRect handle = readoutHandle(); pair_.shown() && handle.contains(e->pos())) {
        readoutDrag_ = e->pos() - handle.topLeft();
        return true;  // nor on the readout's top line
      }
      clicking_ = true;
      pressAt_ = e->pos();
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (drag_ >= 0) {
        chart.userMoveCursor(drag_, xAt(e->pos().x()));
        return true;
      }
      if (readoutDrag_) {
        readoutAt_ = e->pos() - *readoutDrag_;
        repaint();
        return true;
      }
      if (clicking_ && (std::abs(e->pos().x() - pressAt_.x()) > kClickSlack ||
                        std::abs(e->pos().y() - pressAt_.y()) > kClickSlack))
        clicking_ = false;  // a drag: the zoom's
      if (e->buttons() == Qt::NoButton) hover(e->pos().x(), e->pos());
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::RightButton) return onReadout(e->pos());
      if (e->button() != Qt::LeftButton) return false;
      if (readoutDrag_) {
        readoutAt_ = e->pos() - *readoutDrag_;
        readoutDrag_.reset();
        repaint();
        return true;
      }
      if (drag_ >= 0) {
        // The cursor ends where the button comes up.
        chart.userMoveCursor(std::exchange(drag_, -1), xAt(e->pos().x()));
        hover(e->pos().x());
        return true;
      }
      if (!clicking_) return false;
      clicking_ = false;
      if (std::abs(e->pos().x() - pressAt_.x()) > kClickSlack ||
          std::abs(e->pos().y() - pressAt_.y()) > kClickSlack)
        return false;
      // A click: the rectangle it began is no zoom.
      if (ChartZoomer* z = plot_.zoomer()) z->dropSelection();
      chart.userPlaceCursor(xAt(pressAt_.x()));
      return true;
    }
    case QEvent::ContextMenu: {
      auto* e = static_cast<QContextMenuEvent*>(event);
      if (!onReadout(e->pos())) return false;
      menu_->popup(e->globalPos());
      return true;
    }
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->key() != Qt::Key_Escape || !pair_.shown()) return false;
      chart.userRemoveCursors();
      return true;  // the zoom is undone by the next Escape
    }
    case QEvent::Leave:
      hover(-1000);
      return false;
    default:
      return false;
  }
}

}  // namespace kaldren::qt
