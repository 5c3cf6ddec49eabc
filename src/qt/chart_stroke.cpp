#include "qt/chart_stroke.h"

#include <qpa/qplatformpixmap.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <tuple>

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
  static std::atomic<unsigned long long> builds{0};
  generation_ = ++builds;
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
  // A vertex of NaN height is a gap: no segment reaches it.
  auto gap = [&line](int k) { return std::isnan(line[k].y()); };
  for (int k = 0; k < count;) {
    if (gap(k)) {
      ++k;
      continue;
    }
    // Points in one column, as the column reduction leaves them: their segments are
    // vertical and join up, so together they are one vertical capsule.
    const double x = line[k].x();
    double y0 = line[k].y(), y1 = y0;
    int m = k + 1;
    for (; m < count && line[m].x() == x && !gap(m); ++m) {
      y0 = std::min(y0, line[m].y());
      y1 = std::max(y1, line[m].y());
    }
    // A lone point's disc is part of the segments on either side of it; between gaps it
    // is drawn by itself.
    const bool alone = (k == 0 || gap(k - 1)) && (m == count || gap(m));
    if (m - k > 1 || alone) addVertical(x, y0, y1, radius);
    if (m < count && !gap(m)) addSegment(line[m - 1], line[m], radius);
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

// At most this many layers are filled in one sweep: a pixel's layers are one bit each.
constexpr size_t kSweepLayers = 64;

// A run of rows [top, end) of column x of layer `layer` (of at most kSweepLayers); the
// runs of a layer in a column are apart.
struct LayerRun {
  int x, layer, top, end;
};

// The runs of layers [first, last) within their areas, those of a layer in a column
// merged where they meet.
void layerRuns(const std::vector<Layer>& layers, size_t first, size_t last,
               std::vector<LayerRun>& out) {
  // The rare runs apart from their column's main one, by layer, column and row.
  std::vector<LayerRun> apart;
  for (size_t k = first; k < last; ++k)
    for (const QRect& q : layers[k].spans->apart())
      apart.push_back({q.left() + layers[k].dx, static_cast<int>(k - first), q.top() + layers[k].dy,
                       q.bottom() + layers[k].dy + 1});
  std::sort(apart.begin(), apart.end(), [](const LayerRun& a, const LayerRun& b) {
    return std::tie(a.layer, a.x, a.top) < std::tie(b.layer, b.x, b.top);
  });
  auto next = apart.begin();
  std::vector<LayerRun> column;
  for (size_t k = first; k < last; ++k) {
    const Layer& l = layers[k];
    const int layer = static_cast<int>(k - first);
    const int top = l.r.top(), end = l.r.bottom() + 1;
    auto put = [&](int x, int a, int b) {
      a = std::max(a, top);
      b = std::min(b, end);
      if (a < b) out.push_back({x, layer, a, b});
    };
    const int left = l.spans->left() + l.dx;
    const int x0 = std::max(l.r.left(), left);
    const int x1 = std::min(l.r.right(), left + l.spans->columns() - 1);
    while (next != apart.end() && next->layer == layer && next->x < x0) ++next;
    for (int x = x0; x <= x1; ++x) {
      const int c = x - left;
      const bool main = l.spans->top(c) <= l.spans->bottom(c);
      if (next == apart.end() || next->layer != layer || next->x != x) {
        if (main) put(x, l.spans->top(c) + l.dy, l.spans->bottom(c) + l.dy + 1);
        continue;
      }
      // The main run may have grown over runs put apart before it did.
      column.clear();
      if (main) column.push_back({x, layer, l.spans->top(c) + l.dy, l.spans->bottom(c) + l.dy + 1});
      for (; next != apart.end() && next->layer == layer && next->x == x; ++next)
        column.push_back(*next);
      std::sort(column.begin(), column.end(),
                [](const LayerRun& a, const LayerRun& b) { return a.top < b.top; });
      int a = column[0].top, b = column[0].end;
      for (size_t i = 1; i < column.size(); ++i) {
        if (column[i].top > b) {
          put(x, a, b);
          a = column[i].top;
        }
        b = std::max(b, column[i].end);
      }
      put(x, a, b);
    }
    while (next != apart.end() && next->layer == layer) ++next;
  }
}

// Writes layers' runs (columns [x0, x1]) into rows [y0, y1] of an image, a row at a time:
// a row's pixels lie side by side in memory, a column's a row's length apart each. Each
// column keeps the layers over it on this row, one bit each, and its colour, the last
// one's (0 where none: the colours are opaque); both change where a run starts or ends.
// The row is written in blocks of kBlock columns, only the blocks something shows in.
// The changes, sorted by row once, serve every sweep of the same runs.
class RowWriter {
 public:
  static constexpr int kBlock = 16;

  void sort(int x0, int x1, int y0, int y1, const std::vector<LayerRun>& runs) {
    x0_ = x0;
    x1_ = x1;
    y0_ = y0;
    y1_ = y1;
    const int rows = y1 - y0 + 1;
    // The changes by row, the ends of a row's runs before its starts: a layer's run and
    // another's that starts where it ends never share a pixel's bit. Bucket 2r holds row
    // r's ends, 2r + 1 its starts; each is counted two places on, then placed one on, so
    // that bucket b ends up from first_[b] to first_[b + 1].
    first_.assign(2 * rows + 2, 0);
    for (const LayerRun& s : runs) {
      if (s.top > y1 || s.end <= y0) continue;
      ++first_[2 * (std::max(s.top, y0) - y0) + 3];
      if (s.end <= y1) ++first_[2 * (s.end - y0) + 2];
    }
    for (size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
    changes_.resize(first_.back());
    for (const LayerRun& s : runs) {
      if (s.top > y1 || s.end <= y0) continue;
      // The column and the layer (below kSweepLayers) in one number.
      const unsigned change = static_cast<unsigned>(s.x - x0) << 6 | static_cast<unsigned>(s.layer);
      changes_[first_[2 * (std::max(s.top, y0) - y0) + 2]++] = change;
      if (s.end <= y1) changes_[first_[2 * (s.end - y0) + 1]++] = change;
    }
  }

  void sweep(QImage& image, const QRgb* colours) {
    const int x0 = x0_, width = x1_ - x0_ + 1, y0 = y0_, rows = y1_ - y0_ + 1;
    const int blocks = (width + kBlock - 1) / kBlock;
    colour_.assign(static_cast<size_t>(blocks) * kBlock, 0);
    layers_.assign(width, 0);
    active_.assign(blocks, 0);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    int shown = 0;
    // A column's colour, after a change of the layers over it.
    auto recolour = [&](unsigned column) {
      const unsigned long long over = layers_[column];
      const QRgb c = colours[63 - __builtin_clzll(over | 1)] & (over ? ~QRgb(0) : 0);
      QRgb& colour = colour_[column];
      const int d = (c != 0) - (colour != 0);
      colour = c;
      active_[column / kBlock] += d;
      shown += d;
    };
    for (int r = 0; r < rows; ++r) {
      for (int i = first_[2 * r], e = first_[2 * r + 1]; i < e; ++i) {
        const unsigned column = changes_[i] >> 6;
        layers_[column] &= ~(1ULL << (changes_[i] & 63));
        recolour(column);
      }
      for (int i = first_[2 * r + 1], e = first_[2 * r + 2]; i < e; ++i) {
        const unsigned column = changes_[i] >> 6;
        layers_[column] |= 1ULL << (changes_[i] & 63);
        recolour(column);
      }
      if (shown == 0) continue;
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
  int x0_ = 0, x1_ = -1, y0_ = 0, y1_ = -1;
  std::vector<int> first_;
  std::vector<unsigned> changes_;
  // A sweep's row state.
  std::vector<QRgb> colour_;
  std::vector<unsigned long long> layers_;
  std::vector<int> active_;
};

// The sweeps of the latest fills: a replot whose curves (and their shadows) lie where
// they lay, in the same areas, sorts no change again; their colours may differ.
struct Sweep {
  std::vector<long long> key;  // each layer's spans (as built), move and area
  std::vector<RowWriter> stretches;
};
constexpr size_t kSweepsKept = 4;
thread_local unsigned long long sorted = 0;

// The sweep of layers [first, last), found among those kept (and moved first) or made
// and kept in place of the one used longest ago.
Sweep& sweepOf(const std::vector<Layer>& layers, size_t first, size_t last, bool& made) {
  thread_local std::vector<Sweep> kept;
  std::vector<long long> key;
  for (size_t k = first; k < last; ++k) {
    const Layer& l = layers[k];
    key.insert(key.end(), {static_cast<long long>(l.spans->generation()), l.dx, l.dy, l.r.left(),
                           l.r.top(), l.r.right(), l.r.bottom()});
  }
  auto found = std::find_if(kept.begin(), kept.end(), [&](const Sweep& s) { return s.key == key; });
  made = found == kept.end();
  if (made) {
    ++sorted;
    if (kept.size() < kSweepsKept) kept.emplace_back();
    found = kept.end() - 1;
    found->key = std::move(key);
  }
  std::rotate(kept.begin(), found, found + 1);
  return kept.front();
}

// Fills the layers into `image` as filling them one after another would, each pixel
// written once by each sweep of up to kSweepLayers of them.
void fillLayers(QImage& image, const std::vector<Layer>& layers) {
  for (size_t first = 0; first < layers.size(); first += kSweepLayers) {
    const size_t last = std::min(layers.size(), first + kSweepLayers);
    QRgb colours[kSweepLayers];
    for (size_t k = first; k < last; ++k) colours[k - first] = layers[k].rgb;
    bool made = false;
    Sweep& sweep = sweepOf(layers, first, last, made);
    if (made) {
      int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
      size_t columns = 0;
      for (size_t k = first; k < last; ++k) {
        const Layer& l = layers[k];
        columns += l.spans->columns() + l.spans->apart().size();
        const int a = std::max(l.r.left(), l.spans->left() + l.dx);
        const int b = std::min(l.r.right(), l.spans->left() + l.spans->columns() - 1 + l.dx);
        if (a > b || l.r.top() > l.r.bottom()) continue;
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        y0 = std::min(y0, l.r.top());
        y1 = std::max(y1, l.r.bottom());
      }
      std::vector<LayerRun> runs;
      runs.reserve(columns);
      if (x0 <= x1) layerRuns(layers, first, last, runs);
      // Stretches of rows, written side by side.
      const int rows = x0 <= x1 ? y1 - y0 + 1 : 0;
      const size_t parts = rows > 0 ? stretchCount(static_cast<size_t>(rows), 128) : 0;
      sweep.stretches.resize(parts);
      onThreads(parts, [&](size_t t) {
        sweep.stretches[t].sort(x0, x1, y0 + static_cast<int>(rows * t / parts),
                                y0 + static_cast<int>(rows * (t + 1) / parts) - 1, runs);
      });
    }
    onThreads(sweep.stretches.size(), [&](size_t t) { sweep.stretches[t].sweep(image, colours); });
  }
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

unsigned long long sortedSweeps() { return sorted; }

bool fillRoundStroke(QPainter* painter, const QPolygonF& line, double radius, const QColor& color,
                     const QRectF& area, int shadowDepth, const QColor& shadow) {
  const QTransform t = painter->deviceTransform();
  if (t.type() > QTransform::TxTranslate) return false;
  PreparedStroke stroke;
  prepareRoundStroke(line, radius, area, t.dx(), t.dy(), shadowDepth, stroke);
  return fillPreparedStroke(painter, stroke, color, shadow);
}

}  // namespace kaldren::qt
