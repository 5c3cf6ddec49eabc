#include "qt/chart_stroke.h"

#include <qpa/qplatformpixmap.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/on_threads.h"

namespace kaldren::qt {

namespace {

// The image a painter draws into, when its runs can be written there directly: a 32-bit
// image (or a pixmap held as one, as the canvas' backing store is), not shared, painted
// opaquely without scaling.
QImage* writableImage(QPainter* painter, const QColor& color) {
  if (color.alpha() != 255 || painter->opacity() != 1.0) return nullptr;
  const auto mode = painter->compositionMode();
  if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
    return nullptr;
  QPaintDevice* device = painter->device();
  if (!device) return nullptr;
  QImage* image = nullptr;
  if (device->devType() == QInternal::Image) {
    image = static_cast<QImage*>(device);
  } else if (device->devType() == QInternal::Pixmap) {
    QPlatformPixmap* data = static_cast<QPixmap*>(device)->handle();
    if (data && data->classId() == QPlatformPixmap::RasterClass) image = data->buffer();
  }
  // A shared image would be copied on the first write, away from the painter's pixels.
  if (!image || image->isNull() || !image->isDetached() || image->devicePixelRatio() != 1.0)
    return nullptr;
  switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return image;
    default:
      return nullptr;
  }
}

// Fills spans, moved by a whole number of pixels, inside a device rectangle.
class SpanFiller {
 public:
  SpanFiller(QPainter* painter, const QRect& limit, double tx, double ty)
      : painter_(painter), limit_(limit), tx_(tx), ty_(ty) {}

  void fill(const StrokeSpans& s, int dx, int dy, const QColor& color) {
    QImage* image = writableImage(painter_, color);
    QRect r;
    if (image && writable(*image, r))
      write(*image, r, s, dx, dy, color.rgba());
    else
      paint(s, dx, dy, color);
  }

  // The image that runs in `color` may be written straight into, and the device
  // rectangle they may be written in; null when they go through the painter.
  QImage* direct(const QColor& color, QRect& r) const {
    QImage* image = writableImage(painter_, color);
    return image && writable(*image, r) ? image : nullptr;
  }

 private:
  // The device rectangle that may be written: the limit within the image and the clip.
  // False when the clip is not one rectangle on whole device pixels; the painter then
  // fills the runs itself.
  bool writable(const QImage& image, QRect& out) const {
    out = limit_ & image.rect();
    if (!painter_->hasClipping()) return true;
    const QRegion clip = painter_->clipRegion();
    if (clip.rectCount() == 0) {
      out = QRect();
      return true;
    }
    if (clip.rectCount() > 1) return false;
    // The bounds keep the painter's fractional translation exact, unlike the region.
    const QRectF r = painter_->clipBoundingRect().translated(tx_, ty_);
    const QRect whole = r.toAlignedRect();
    if (QRectF(whole) != r) return false;
    out &= whole;
    return true;
  }

  void write(QImage& image, const QRect& r, const StrokeSpans& s, int dx, int dy, QRgb rgb) {
    if (r.isEmpty()) return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto run = [&](int i, int a, int b) {
      if (i < r.left() || i > r.right()) return;
      a = std::max(a, r.top());
      b = std::min(b, r.bottom());
      uchar* p = bits + a * stride + i * qsizetype(sizeof(QRgb));
      for (int j = a; j <= b; ++j, p += stride) *reinterpret_cast<QRgb*>(p) = rgb;
    };
    const int c0 = std::max(0, r.left() - dx - s.left());
    const int c1 = std::min(s.columns() - 1, r.right() - dx - s.left());
    for (int c = c0; c <= c1; ++c) {
      const int a = s.top(c), b = s.bottom(c);
      if (a <= b) run(s.left() + c + dx, a + dy, b + dy);
    }
    for (const QRect& q : s.apart()) run(q.left() + dx, q.top() + dy, q.bottom() + dy);
  }

  // Through the painter: its own clip applies. Runs go back to the painter's coordinates,
  // in which they land on whole pixels.
  void paint(const StrokeSpans& s, int dx, int dy, const QColor& color) {
    auto run = [&](int i, int a, int b) {
      a = std::max(a, limit_.top());
      b = std::min(b, limit_.bottom());
      if (i < limit_.left() || i > limit_.right() || a > b) return;
      painter_->fillRect(QRectF(i - tx_, a - ty_, 1, b - a + 1), color);
    };
    for (int c = 0; c < s.columns(); ++c) {
      const int a = s.top(c), b = s.bottom(c);
      if (a <= b) run(s.left() + c + dx, a + dy, b + dy);
    }
    for (const QRect& q : s.apart()) run(q.left() + dx, q.top() + dy, q.bottom() + dy);
  }

  QPainter* painter_;
  QRect limit_;
  double tx_, ty_;
};

}  // namespace

namespace {

// A segment's capsule, cut column by column: what depends on the segment alone is worked
// out once.
class Capsule {
 public:
  Capsule(QPointF p, QPointF q, double radius)
      : p_(p),
        q_(q),
        radius_(radius),
        dx_(q.x() - p.x()),
        dy_(q.y() - p.y()),
        len2_(dx_ * dx_ + dy_ * dy_),
        reach_(radius * std::sqrt(len2_)) {}

  bool slice(double x, double& top, double& bottom) const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    top = inf;
    bottom = -inf;
    // The capsule is the union of the discs at both ends and the band between them; its
    // slice is the hull of theirs, as the capsule is convex.
    auto disc = [&](QPointF c) {
      const double dx = x - c.x();
      const double s2 = radius_ * radius_ - dx * dx;
      if (s2 < 0) return;
      const double s = std::sqrt(s2);
      top = std::min(top, c.y() - s);
      bottom = std::max(bottom, c.y() + s);
    };
    disc(p_);
    disc(q_);
    if (len2_ > 0) {
      double lo = -inf, hi = inf;
      // Beside the segment: 0 <= (c - p).d <= |d|^2 ...
      const double along = (x - p_.x()) * dx_;
      if (dy_ != 0) {
        double a = p_.y() - along / dy_, b = p_.y() + (len2_ - along) / dy_;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
      } else if (along < 0 || along > len2_) {
        lo = inf;
      }
      // ... and no further from its line than the radius.
      const double across = (x - p_.x()) * dy_;
      if (dx_ != 0) {
        double a = p_.y() + (across - reach_) / dx_, b = p_.y() + (across + reach_) / dx_;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
      } else if (std::abs(across) > reach_) {
        lo = inf;
      }
      if (lo <= hi) {
        top = std::min(top, lo);
        bottom = std::max(bottom, hi);
      }
    }
    return top <= bottom;
  }

 private:
  QPointF p_, q_;
  double radius_, dx_, dy_, len2_, reach_;
};

}  // namespace

bool capsuleSlice(QPointF p, QPointF q, double radius, double x, double& top, double& bottom) {
  return Capsule(p, q, radius).slice(x, top, bottom);
}

void StrokeSpans::addRun(int i, int a, int b) {
  a = std::max(a, rowTop_);
  b = std::min(b, rowBottom_);
  if (a > b) return;
  int& lo = top_[i - left_];
  int& hi = bottom_[i - left_];
  if (lo > hi) {
    lo = a;
    hi = b;
  } else if (a <= hi + 1 && b >= lo - 1) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  } else {
    apart_.push_back(QRect(i, a, 1, b - a + 1));
  }
}

void StrokeSpans::addSlice(int i, double y0, double y1) {
  addRun(i, static_cast<int>(std::ceil(y0 - 0.5)), static_cast<int>(std::floor(y1 - 0.5)));
}

void StrokeSpans::addVertical(double x, double y0, double y1, double radius) {
  // The capsule of a vertical segment: in each column the disc's half chord beyond both
  // ends, the same slices capsuleSlice gives its pieces.
  const int a = std::max(left_, static_cast<int>(std::ceil(x - radius - 0.5)));
  const int b = std::min(right_, static_cast<int>(std::floor(x + radius - 0.5)));
  for (int i = a; i <= b; ++i) {
    const double dx = i + 0.5 - x;
    const double s2 = radius * radius - dx * dx;
    if (s2 < 0) continue;
    const double s = std::sqrt(s2);
    addSlice(i, y0 - s, y1 + s);
  }
}

void StrokeSpans::addSegment(QPointF p, QPointF q, double radius) {
  const int a = std::max(left_, static_cast<int>(std::ceil(std::min(p.x(), q.x()) - radius - 0.5)));
  const int b =
      std::min(right_, static_cast<int>(std::floor(std::max(p.x(), q.x()) + radius - 0.5)));
  const Capsule capsule(p, q, radius);
  for (int i = a; i <= b; ++i) {
    double y0, y1;
    if (capsule.slice(i + 0.5, y0, y1)) addSlice(i, y0, y1);
  }
}

void StrokeSpans::build(const QPolygonF& line, double radius, const QRect& pixels) {
  left_ = pixels.left();
  right_ = pixels.right();
  rowTop_ = pixels.top();
  rowBottom_ = pixels.bottom();
  const int n = std::max(0, right_ - left_ + 1);
  top_.assign(n, INT_MAX);
  bottom_.assign(n, INT_MIN);
  apart_.clear();
  if (n == 0 || rowTop_ > rowBottom_) return;
  const int count = line.size();
  for (int k = 0; k < count;) {
    // Points in one column, as the column reduction leaves them: their segments are
    // vertical and join up, so together they are one vertical capsule.
    const double x = line[k].x();
    double y0 = line[k].y(), y1 = y0;
    int m = k + 1;
    for (; m < count && line[m].x() == x; ++m) {
      y0 = std::min(y0, line[m].y());
      y1 = std::max(y1, line[m].y());
    }
    // A lone point's disc is part of the segments on either side of it.
    if (m - k > 1) addVertical(x, y0, y1, radius);
    if (m < count) addSegment(line[m - 1], line[m], radius);
    k = m;
  }
}

void prepareRoundStroke(const QPolygonF& line, double radius, const QRectF& area, double tx,
                        double ty, int shadowDepth, PreparedStroke& out) {
  out.tx = tx;
  out.ty = ty;
  out.shadowDepth = shadowDepth;
  // Work in device pixels: pixel (i, j) has its centre at (i + 0.5, j + 0.5).
  out.limit = area.translated(tx, ty).toAlignedRect();
  // The shadow's pixels within the area are those of the line down and left of it.
  const QRect pixels = shadowDepth > 0
                           ? out.limit.united(out.limit.translated(-shadowDepth, shadowDepth))
                           : out.limit;
  if (line.size() < 2 || out.limit.isEmpty()) {  // as QPainter: a line needs two points
    out.spans.build(QPolygonF(), radius, QRect());
    return;
  }
  out.spans.build(line.translated(tx, ty), radius, pixels);
}

bool fillPreparedStroke(QPainter* painter, const PreparedStroke& stroke, const QColor& color,
                        const QColor& shadow) {
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != stroke.tx || t.dy() != stroke.ty)
    return false;
  if (stroke.spans.columns() == 0) return true;
  SpanFiller filler(painter, stroke.limit, stroke.tx, stroke.ty);
  if (stroke.shadowDepth > 0)
    filler.fill(stroke.spans, stroke.shadowDepth, -stroke.shadowDepth, shadow);
  filler.fill(stroke.spans, 0, 0, color);
  return true;
}

namespace {

// One line's runs (or its shadow's) in a fill of several: moved by (dx, dy), written
// within `r`.
struct Layer {
  const StrokeSpans* spans;
  int dx, dy;
  QRect r;
  QRgb rgb;
};

// What a column shows of the layers: rows [top, bottom] of column x in one colour.
struct Shown {
  int x, top, bottom;
  QRgb rgb;
};

// The rows the layers show in columns [first, last], each pixel in the colour of the last
// layer over it: column by column, the last layer's runs first, each earlier one only
// where no later one covers it. `apart` holds the runs apart from their column's main
// one, by column.
template <class Apart>
void showColumns(const std::vector<Layer>& layers, const std::vector<Apart>& apart, int first,
                 int last, std::vector<Shown>& out) {
  struct Run {
    int top, bottom;
    QRgb rgb;
  };
  std::vector<Run> runs;
  std::vector<std::pair<int, int>> covered, merged;
  size_t next =
      static_cast<size_t>(std::lower_bound(apart.begin(), apart.end(), first,
                                           [](const Apart& a, int x) { return a.x < x; }) -
                          apart.begin());
  for (int x = first; x <= last; ++x) {
    runs.clear();
    while (next < apart.size() && apart[next].x < x) ++next;
    size_t a = next;
    for (size_t k = 0; k < layers.size(); ++k) {
      const Layer& l = layers[k];
      auto add = [&](int top, int bottom) {
        top = std::max(top, l.r.top());
        bottom = std::min(bottom, l.r.bottom());
        if (top <= bottom) runs.push_back({top, bottom, l.rgb});
      };
      if (x < l.r.left() || x > l.r.right()) continue;
      const int c = x - l.dx - l.spans->left();
      if (c >= 0 && c < l.spans->columns() && l.spans->top(c) <= l.spans->bottom(c))
        add(l.spans->top(c) + l.dy, l.spans->bottom(c) + l.dy);
      for (size_t i = a; i < apart.size() && apart[i].x == x; ++i)
        if (apart[i].layer == static_cast<int>(k)) add(apart[i].top, apart[i].bottom);
    }
    auto put = [&](int top, int bottom, QRgb rgb) { out.push_back({x, top, bottom, rgb}); };
    covered.clear();
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
      // The gaps of [top, bottom] between the rows already covered (sorted, apart).
      int from = r->top;
      merged.clear();
      bool placed = false;
      for (const auto& [t, b] : covered) {
        if (b < r->top - 1 || t > r->bottom + 1) {
          if (!placed && t > r->bottom + 1) {
            merged.push_back({r->top, r->bottom});
            placed = true;
          }
          merged.push_back({t, b});
          continue;
        }
        if (t > from) put(from, std::min(t - 1, r->bottom), r->rgb);
        from = std::max(from, b + 1);
        // Touching or overlapping: one covered stretch with the run.
        if (!placed) {
          merged.push_back({std::min(t, r->top), std::max(b, r->bottom)});
          placed = true;
        } else {
          merged.back().second = std::max(merged.back().second, b);
        }
      }
      if (from <= r->bottom) put(from, r->bottom, r->rgb);
      if (!placed) merged.push_back({r->top, r->bottom});
      covered.swap(merged);
    }
  }
}

// Writes what the columns [x0, x1] show into rows [y0, y1] of `image`, a row at a time:
// a row's pixels lie side by side in memory, a column's a row's length apart each. The
// row's colours are kept column by column (0 where nothing shows: the colours are
// opaque), changed where a run starts or ends, and written in blocks of kBlock columns,
// only the blocks something shows in.
class RowWriter {
 public:
  static constexpr int kBlock = 16;

  void write(QImage& image, int x0, int x1, int y0, int y1,
             const std::vector<std::vector<Shown>>& shown) {
    const int width = x1 - x0 + 1, rows = y1 - y0 + 1;
    const int blocks = (width + kBlock - 1) / kBlock;
    colour_.assign(static_cast<size_t>(blocks) * kBlock, 0);
    active_.assign(blocks, 0);
    // The changes by row, counted first: a run's end before any start on its row, so a
    // column's next run may start right where one ends.
    first_.assign(rows + 2, 0);
    auto clipped = [&](const Shown& s, int& top, int& end) {
      top = std::max(s.top, y0);
      end = std::min(s.bottom, y1) + 1;
      return top < end;
    };
    for (const auto& part : shown)
      for (const Shown& s : part) {
        int top, end;
        if (!clipped(s, top, end)) continue;
        ++first_[top - y0 + 1];
        if (end <= y1) ++first_[end - y0 + 1];
      }
    for (int r = 0; r <= rows; ++r) first_[r + 1] += first_[r];
    changes_.resize(first_[rows + 1]);
    fill_ = first_;
    for (const bool starts : {false, true})
      for (const auto& part : shown)
        for (const Shown& s : part) {
          int top, end;
          if (!clipped(s, top, end)) continue;
          if (starts)
            changes_[fill_[top - y0]++] = {s.x - x0, s.rgb};
          else if (end <= y1)
            changes_[fill_[end - y0]++] = {s.x - x0, 0};
        }
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    int anyActive = 0;
    for (int r = 0; r < rows; ++r) {
      for (int i = first_[r]; i < first_[r + 1]; ++i) {
        const Change& c = changes_[i];
        const int d = c.rgb ? 1 : -1;
        colour_[c.column] = c.rgb;
        active_[c.column / kBlock] += d;
        anyActive += d;
      }
      if (anyActive == 0) continue;
      auto* row = reinterpret_cast<QRgb*>(bits + (y0 + r) * stride) + x0;
      for (int b = 0; b < blocks; ++b) {
        const int n = active_[b];
        if (n == 0) continue;
        const int from = b * kBlock;
        QRgb* p = row + from;
        const QRgb* c = colour_.data() + from;
#ifdef __SSE2__
        if (from + kBlock <= width) {
          if (n == kBlock) {
            for (int k = 0; k < kBlock; k += 4)
              _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k)));
            continue;
          }
          const __m128i zero = _mm_setzero_si128();
          for (int k = 0; k < kBlock; k += 4) {
            auto* q = reinterpret_cast<__m128i*>(p + k);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k));
            const __m128i keep = _mm_cmpeq_epi32(v, zero);
            _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(q)), v));
          }
          continue;
        }
#endif
        const int to = std::min(kBlock, width - from);
        for (int k = 0; k < to; ++k)
          if (c[k]) p[k] = c[k];
      }
    }
  }

 private:
  struct Change {
    int column;
    QRgb rgb;  // 0: the column's run ends
  };
  std::vector<QRgb> colour_;
  std::vector<int> active_, first_, fill_;
  std::vector<Change> changes_;
};

// Fills the layers into `image` as filling them one after another would, writing each
// pixel once.
void fillLayers(QImage& image, const std::vector<Layer>& layers) {
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (const Layer& l : layers) {
    const int a = std::max(l.r.left(), l.spans->left() + l.dx);
    const int b = std::min(l.r.right(), l.spans->left() + l.spans->columns() - 1 + l.dx);
    if (a > b || l.r.top() > l.r.bottom()) continue;
    x0 = std::min(x0, a);
    x1 = std::max(x1, b);
    y0 = std::min(y0, l.r.top());
    y1 = std::max(y1, l.r.bottom());
  }
  if (x0 > x1) return;
  // The rare runs apart from their column's main one, by column.
  struct Apart {
    int x, layer, top, bottom;
  };
  std::vector<Apart> apart;
  for (size_t k = 0; k < layers.size(); ++k)
    for (const QRect& q : layers[k].spans->apart())
      apart.push_back({q.left() + layers[k].dx, static_cast<int>(k), q.top() + layers[k].dy,
                       q.bottom() + layers[k].dy});
  std::sort(apart.begin(), apart.end(), [](const Apart& a, const Apart& b) { return a.x < b.x; });
  // What each stretch of columns shows is worked out side by side, then each stretch of
  // rows is written side by side.
  const int columns = x1 - x0 + 1, rows = y1 - y0 + 1;
  size_t parts = stretchCount(static_cast<size_t>(columns), 256);
  std::vector<std::vector<Shown>> shown(parts);
  onThreads(parts, [&](size_t t) {
    showColumns(layers, apart, x0 + static_cast<int>(columns * t / parts),
                x0 + static_cast<int>(columns * (t + 1) / parts) - 1, shown[t]);
  });
  parts = stretchCount(static_cast<size_t>(rows), 128);
  onThreads(parts, [&](size_t t) {
    RowWriter writer;
    writer.write(image, x0, x1, y0 + static_cast<int>(rows * t / parts),
                 y0 + static_cast<int>(rows * (t + 1) / parts) - 1, shown);
  });
}

}  // namespace

bool fillPreparedStrokes(QPainter* painter, const std::vector<PreparedFill>& fills) {
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  for (const PreparedFill& f : fills)
    if (t.dx() + f.shift != f.stroke->tx || t.dy() + f.shift != f.stroke->ty) return false;
  // Every line straight into one image, or each filled on its own.
  std::vector<Layer> layers;
  QImage* image = nullptr;
  bool direct = true;
  for (const PreparedFill& f : fills) {
    const PreparedStroke& s = *f.stroke;
    if (s.spans.columns() == 0) continue;
    // The painter here is not moved onto the line's pixel centres: its own translation.
    const SpanFiller filler(painter, s.limit, t.dx(), t.dy());
    Layer shadow{&s.spans, s.shadowDepth, -s.shadowDepth, {}, f.shadow.rgba()};
    Layer line{&s.spans, 0, 0, {}, f.color.rgba()};
    QImage* a = s.shadowDepth > 0 ? filler.direct(f.shadow, shadow.r) : nullptr;
    QImage* b = filler.direct(f.color, line.r);
    if (!b || (s.shadowDepth > 0 && a != b) || (image && b != image)) {
      direct = false;
      break;
    }
    image = b;
    if (s.shadowDepth > 0) layers.push_back(shadow);
    layers.push_back(line);
  }
  if (!direct) {
    for (const PreparedFill& f : fills) {
      painter->save();
      painter->translate(f.shift, f.shift);
      fillPreparedStroke(painter, *f.stroke, f.color, f.shadow);
      painter->restore();
    }
    return true;
  }
  if (image) fillLayers(*image, layers);
  return true;
}

bool fillRoundStroke(QPainter* painter, const QPolygonF& line, double radius, const QColor& color,
                     const QRectF& area, int shadowDepth, const QColor& shadow) {
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  PreparedStroke stroke;
  prepareRoundStroke(line, radius, area, t.dx(), t.dy(), shadowDepth, stroke);
  return fillPreparedStroke(painter, stroke, color, shadow);
}

}  // namespace kaldren::qt
