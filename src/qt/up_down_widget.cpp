/*
 * Turns arrow clicks, arrow keys and wheel notches into the one signal stepped, with +1 or -1, and
 * keeps no position itself. The two buttons fill the control and never take the focus, so keys
 * arrive at the control, which shows a focus mark over them. A separate signal, pressed, marks the
 * start of a mouse press.
 */
#include "qt/up_down_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QWheelEvent>

namespace kaldren::qt {

namespace {

// Draws the style's focus rectangle just inside its bounds, letting the mouse through.
class FocusMark : public QWidget {
 public:
  explicit FocusMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(1, 1, -1, -1);
    // Both flags are set by hand, since the mark itself never has the focus and some styles draw
    // the rectangle only after a keyboard focus change.
    o.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
};

}  // namespace

UpDownWidget::UpDownWidget(QWidget* parent)
    : QWidget(parent),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      mark_(new FocusMark(this)) {
  setFocusPolicy(Qt::StrongFocus);
  mark_->hide();
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(80);
    connect(b, &QToolButton::pressed, this, [this] {
      // Auto-repeat re-emits pressed; only the real press counts as a mouse-down.
      if (!mouseHeld_) {
        mouseHeld_ = true;
        emit this->pressed();
      }
    });
    // Auto-repeat emits released too, but with the button still down; only a real release ends the
    // hold.
    connect(b, &QToolButton::released, this, [this, b] {
      if (!b->isDown()) mouseHeld_ = false;
    });
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  // Each auto-repeat also emits clicked, so a held arrow keeps stepping, first after 400 ms and
  // then every 80 ms.
  connect(up_, &QToolButton::clicked, this, [this] { emit stepped(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDownWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The lower button takes the odd pixel: a height of 25 gives 12 and 13, with no gap.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
  mark_->setGeometry(rect());
}

void UpDownWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  mark_->raise();
  mark_->show();
}

void UpDownWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  mark_->hide();
}

void UpDownWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
      emit stepped(+1);
      return;
    case Qt::Key_Down:
    case Qt::Key_Left:
      emit stepped(-1);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// The remainder is kept between events: three deltas of 50 make 150, which gives one step and
// leaves 30. A turn the other way first uses up that rest.
void UpDownWidget::wheelEvent(QWheelEvent* event) {
  // Whole notches only; a touchpad's small deltas add up to one.
  wheelRest_ += event->angleDelta().y();
  while (wheelRest_ >= 120) {
    wheelRest_ -= 120;
    emit stepped(+1);
  }
  while (wheelRest_ <= -120) {
    wheelRest_ += 120;
    emit stepped(-1);
  }
  event->accept();
}

}  // namespace kaldren::qt
