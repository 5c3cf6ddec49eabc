#pragma once
// Model notifications reaching a widget. The slot holds a guarded pointer, so once the
// widget is gone (its window closed first) the notification is simply skipped; model
// objects never need to know about widgets.
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

#include "model/signal.h"

namespace kaldren::qt {

inline void follow(model::Signal<>& signal, QObject* widget, std::function<void()> fn) {
  QPointer<QObject> guard(widget);
  signal.connect([guard, fn = std::move(fn)] {
    if (guard) fn();
  });
}

}  // namespace kaldren::qt
