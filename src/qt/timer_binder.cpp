#include "qt/timer_binder.h"

#include <QTimer>

// A plain QTimer until the clock-anchored binding lands.
void bindTimer(kaldren::ui::Timer& timer, QObject* owner) {
  auto* t = new QTimer(owner);
  t->setTimerType(Qt::PreciseTimer);
  auto sync = [&timer, t] {
    t->setInterval(timer.interval() > 0 ? timer.interval() : 1);
    if (timer.enabled() && !t->isActive()) t->start();
    if (!timer.enabled()) t->stop();
  };
  timer.changed.connect(sync);
  QObject::connect(t, &QTimer::timeout, t, [&timer] { timer.fire(); });
  sync();
}
