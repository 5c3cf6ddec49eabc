#pragma once
// Drives a model timer from a real clock.
#include <QObject>

#include "ui/timer.h"

void bindTimer(kaldren::ui::Timer& timer, QObject* owner);
