#pragma once
// The model's colours as Qt's.
#include <QColor>

#include "model/color.h"

namespace kaldren::qt {

inline QColor toQColor(model::Color c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

}  // namespace kaldren::qt
