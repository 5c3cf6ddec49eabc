#include "numeric/level_pyramid.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "base/on_threads.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kaldren {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// A comparison with a NaN is false, so min(v, lo) as v < lo ? v : lo passes it over.
ValueRange scanRange(const double* values, size_t first, size_t last) {
  double lo = kInf, hi = -kInf;
  bool nan = false;
  size_t k = first;
#ifdef __SSE2__
  if (last - first >= 8) {
    __m128d l0 = _mm_set1_pd(kInf), l1 = l0, h0 = _mm_set1_pd(-kInf), h1 = h0;
    __m128d odd = _mm_setzero_pd();
    for (; k + 4 <= last; k += 4) {
      const __m128d a = _mm_loadu_pd(values + k), b = _mm_loadu_pd(values + k + 2);
      odd = _mm_or_pd(odd, _mm_or_pd(_mm_cmpunord_pd(a, a), _mm_cmpunord_pd(b, b)));
      l0 = _mm_min_pd(a, l0);
      l1 = _mm_min_pd(b, l1);
      h0 = _mm_max_pd(a, h0);
      h1 = _mm_max_pd(b, h1);
    }
    double l[2], h[2];
    _mm_storeu_pd(l, _mm_min_pd(l0, l1));
    _mm_storeu_pd(h, _mm_max_pd(h0, h1));
    lo = std::min(l[0], l[1]);
    hi = std::max(h[0], h[1]);
    nan = _mm_movemask_pd(odd) != 0;
  }
#endif
  for (; k < last; ++k) {
    const double v = values[k];
    nan = nan || v != v;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  return {lo, hi, nan};
}

namespace {

void join(ValueRange& r, double lo, double hi, bool nan) {
  r.lo = std::min(r.lo, lo);
  r.hi = std::max(r.hi, hi);
  r.nan = r.nan || nan;
}

}  // namespace

LevelPyramid::LevelPyramid(const double* values, size_t n) : values_(values), n_(n) {
  if (n == 0) return;
  // The first level, stretches of blocks side by side.
  Level first;
  const size_t blocks = (n + kBlock - 1) / kBlock;
  first.lo.resize(blocks);
  first.hi.resize(blocks);
  first.nan.resize(blocks);
  const size_t parts = stretchCount(blocks, 1 << 14);
  onThreads(parts, [&](size_t t) {
    for (size_t b = blocks * t / parts, end = blocks * (t + 1) / parts; b < end; ++b) {
      const ValueRange r = scanRange(values, b * kBlock, std::min(n, (b + 1) * kBlock));
      first.lo[b] = r.lo;
      first.hi[b] = r.hi;
      first.nan[b] = r.nan;
    }
  });
  levels_.push_back(std::move(first));
  // Each next level over kFanOut blocks of the one below, up to a single block.
  while (levels_.back().lo.size() > 1) {
    const Level& below = levels_.back();
    const size_t m = below.lo.size(), count = (m + kFanOut - 1) / kFanOut;
    Level up;
    up.lo.assign(count, kInf);
    up.hi.assign(count, -kInf);
    up.nan.assign(count, 0);
    for (size_t i = 0; i < m; ++i) {
      const size_t j = i / kFanOut;
      up.lo[j] = std::min(up.lo[j], below.lo[i]);
      up.hi[j] = std::max(up.hi[j], below.hi[i]);
      up.nan[j] |= below.nan[i];
    }
    levels_.push_back(std::move(up));
  }
}

ValueRange LevelPyramid::range(size_t first, size_t last) const {
  if (first > last || last >= n_) return {kInf, -kInf, false};
  size_t a = first, b = last + 1;  // [a, b) in values
  // The partial blocks at the ends, in values; the whole blocks between them go up.
  const size_t a1 = (a + kBlock - 1) / kBlock, b1 = b / kBlock;
  if (a1 >= b1) return scanRange(values_, a, b);
  ValueRange r = scanRange(values_, a, a1 * kBlock);
  const ValueRange tail = scanRange(values_, b1 * kBlock, b);
  join(r, tail.lo, tail.hi, tail.nan);
  a = a1;
  b = b1;
  for (size_t k = 0; k < levels_.size() && a < b; ++k) {
    const Level& l = levels_[k];
    auto take = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) join(r, l.lo[i], l.hi[i], l.nan[i]);
    };
    const size_t up = (a + kFanOut - 1) / kFanOut, down = b / kFanOut;
    if (up >= down || k + 1 == levels_.size()) {
      take(a, b);
      break;
    }
    take(a, up * kFanOut);
    take(down * kFanOut, b);
    a = up;
    b = down;
  }
  return r;
}

void LevelPyramid::prefetch(size_t at) const {
  if (at >= n_) return;
  // The block of values around `at`, then at each level the blocks that make up its
  // block of the level above: what the partial blocks at a stretch's end are read from.
  const size_t block = at / kBlock * kBlock;
  for (size_t k = block; k < std::min(n_, block + kBlock); k += 8) __builtin_prefetch(values_ + k);
  size_t i = at / kBlock;
  for (const Level& l : levels_) {
    const size_t from = i / kFanOut * kFanOut, to = std::min(l.lo.size(), from + kFanOut);
    for (size_t k = from; k < to; k += 8) {
      __builtin_prefetch(l.lo.data() + k);
      __builtin_prefetch(l.hi.data() + k);
    }
    __builtin_prefetch(l.nan.data() + from);
    i /= kFanOut;
    if (l.lo.size() <= kFanOut) break;
  }
}

size_t LevelPyramid::bytes() const {
  size_t sum = sizeof(*this);
  for (const Level& l : levels_)
    sum += l.lo.capacity() * sizeof(double) * 2 + l.nan.capacity() + sizeof(Level);
  return sum;
}

std::shared_ptr<const LevelPyramid> LevelPyramid::of(
    const std::shared_ptr<const std::vector<double>>& values) {
  if (!values) return nullptr;
  struct Entry {
    std::weak_ptr<const std::vector<double>> column;
    std::shared_ptr<const LevelPyramid> pyramid;
  };
  static std::mutex lock;
  static std::vector<Entry> kept;
  const std::scoped_lock hold(lock);
  // Columns gone take their pyramids with them; a column that grew is worked out again.
  std::erase_if(kept, [](const Entry& e) { return e.column.expired(); });
  for (Entry& e : kept)
    if (e.column.lock() == values) {
      if (e.pyramid->size() != values->size() || e.pyramid->values() != values->data())
        e.pyramid = std::make_shared<const LevelPyramid>(values->data(), values->size());
      return e.pyramid;
    }
  kept.push_back({values, std::make_shared<const LevelPyramid>(values->data(), values->size())});
  return kept.back().pyramid;
}

}  // namespace kaldren
