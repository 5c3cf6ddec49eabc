#include "qt/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kaldren::qt {

namespace {

// What the frame adds around the client area: nothing until the window manager has
// framed the window (a window not yet shown, or a frameless one).
QMargins frameMargins(const QWidget& w) {
  const QRect frame = w.frameGeometry(), client = w.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Where a frame `extent` long starts along an axis of the area from `from`, `length`
// long: moved the least to lie inside; one longer than the area is centred on it, or
// starts with it (`keepStart`: the title bar and the menu stay on the screen).
int inside(int start, int extent, int from, int length, bool keepStart) {
  if (extent > length) return keepStart ? from : from + (length - extent) / 2;
  return std::max(from, std::min(start, from + length - extent));
}

}  // namespace

QRect availableArea(const QWidget& w) {
  QScreen* screen = w.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void boundSizeTo(QWidget& w, const QRect& area) {
  // A window of a fixed size is laid out for that size alone: it keeps it.
  if (area.isEmpty() || w.minimumSize() == w.maximumSize()) return;
  const QMargins m = frameMargins(w);
  const QSize room(std::max(1, area.width() - m.left() - m.right()),
                   std::max(1, area.height() - m.top() - m.bottom()));
  if (w.minimumWidth() > room.width() || w.minimumHeight() > room.height())
    w.setMinimumSize(w.minimumSize().boundedTo(room));
  if (w.width() > room.width() || w.height() > room.height()) w.resize(w.size().boundedTo(room));
}

void keepInside(QWidget& w, const QRect& area) {
  if (area.isEmpty()) return;
  boundSizeTo(w, area);
  const QRect frame = w.geometry().marginsAdded(frameMargins(w));
  const int left = inside(frame.left(), frame.width(), area.left(), area.width(), false);
  const int top = inside(frame.top(), frame.height(), area.top(), area.height(), true);
  if (left != frame.left() || top != frame.top()) w.move(left, top);  // move() places the frame
}

void fillArea(QWidget& w, const QRect& area) {
  if (area.isEmpty()) return;
  const QMargins m = frameMargins(w);
  if (w.minimumWidth() > area.width() || w.minimumHeight() > area.height())
    w.setMinimumSize(w.minimumSize().boundedTo(area.size()));
  w.setGeometry(area.marginsRemoved(m));
}

}  // namespace kaldren::qt
