#include "qt/backdrop_label.h"

#include <QBrush>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "qt/frame_batch.h"
#include "qt/window_patch.h"

namespace kaldren::qt {

namespace {

// A label in a frame-only group box, away from the frame and the title, sits on the
// plain fill of the widget beneath the box. Filling itself with that colour it looks the
// same, and a new text (the running time, every frame of a run) then repaints the label
// alone instead of the box's styled frame and the page beneath it as well.
QColor backdropOf(const QLabel& l) {
  auto* box = qobject_cast<const QGroupBox*>(l.parentWidget());
  if (!box || box->autoFillBackground() || box->isCheckable()) return QColor();
  const QWidget* under = box->parentWidget();
  if (!under || !under->autoFillBackground()) return QColor();
  const QBrush brush = under->palette().brush(under->backgroundRole());
  if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return QColor();
  QStyleOptionGroupBox opt;
  opt.initFrom(box);
  opt.text = box->title();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect frame =
      box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, box);
  const QRect title =
      box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
  // Clear of the frame's line and its rounded corners, and of the title.
  const QRect r = l.geometry();
  if (!frame.adjusted(3, 3, -3, -3).contains(r) || r.intersects(title.adjusted(-2, -2, 2, 2)))
    return QColor();
  return brush.color();
}

}  // namespace

void BackdropLabel::setBackdrop(const QColor& c) {
  if (c == backdrop_) return;
  backdrop_ = c;
  // Opaque, the label is repainted alone; Qt no longer paints what lies beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent, c.isValid());
  update();
}

void BackdropLabel::showText(const QString& text, const std::function<void()>& place) {
  if (text == this->text()) {
    place();
    return;
  }
  if (!FrameBatch::open() || !updatesEnabled()) {
    setText(text);
    place();
    return;
  }
  // Inside a run's frame the new text is shown by a patch of the window where it can
  // be: QLabel's own repaint would make the window wait on the X server. Its updates
  // are held for the call alone (setUpdatesEnabled would repaint when let go).
  {
    struct Held {
      QLabel* label;
      ~Held() { label->setAttribute(Qt::WA_UpdatesDisabled, false); }
    } held{this};
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
  }
  place();
  showChanged(*this, rect(), [this](QPainter& painter) { paintWith(painter); });
}

void BackdropLabel::paintWith(QPainter& painter) {
  if (backdrop_.isValid()) {
    painter.fillRect(rect(), backdrop_);
    if (drawLine(painter)) return;
  }
  render(&painter, QPoint(), QRegion(rect()), QWidget::DrawWindowBackground);
}

void BackdropLabel::paintEvent(QPaintEvent* e) {
  if (backdrop_.isValid()) {
    QPainter painter(this);
    painter.fillRect(e->rect(), backdrop_);
    if (drawLine(painter)) return;
  }
  QLabel::paintEvent(e);
}

// The running time of a run repaints on every frame: one line of plain text at the top
// left is drawn from its glyphs, without laying the text out again (at any device pixel
// ratio: the glyphs land where the label's own layout puts them).
bool BackdropLabel::drawLine(QPainter& painter) {
  if (!isEnabled() || wordWrap() || textFormat() != Qt::PlainText ||
      alignment() != (Qt::AlignLeft | Qt::AlignTop) || frameWidth() != 0 || indent() > 0 ||
      margin() != 0 || text().contains(QLatin1Char('&')) || text().contains(QLatin1Char('\n')))
    return false;
  const QRect r = contentsRect();
  const QPointF origin(r.left(), r.top() + QFontMetricsF(font()).ascent());
  return line_.draw(painter, font(), origin, text(), palette().color(foregroundRole()));
}

void fillWithBackdrop(QLabel& l) {
  if (auto* b = dynamic_cast<BackdropLabel*>(&l)) b->setBackdrop(backdropOf(l));
}

LabelBackdrop::LabelBackdrop(QLabel* label) : QObject(label), label_(label) {
  // Only a label in a box may fill itself. The box's parent is heard too: a styled box
  // does not pass on its parent's new palette.
  QWidget* box = qobject_cast<QGroupBox*>(label->parentWidget());
  if (!box) return;
  label->installEventFilter(this);
  box->installEventFilter(this);
  if (box->parentWidget()) box->parentWidget()->installEventFilter(this);
}

bool LabelBackdrop::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
      fillWithBackdrop(*label_);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace kaldren::qt
