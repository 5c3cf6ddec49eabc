#pragma once
// How far two pictures of the same size differ, for the drawing tests.
#include <QImage>

namespace kaldren::testing {

// The pixels in which `a` and `b` differ.
inline int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace kaldren::testing
