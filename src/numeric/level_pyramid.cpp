#include "numeric/level_pyramid.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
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

// Joins the least and greatest values of blocks [from, to) of a level, from its bounds
// (least, greatest side by side), a block a step.
void joinBounds(ValueRange& r, const double* bounds, size_t from, size_t to) {
  size_t i = from;
#ifdef __SSE2__
  if (to - from >= 2) {
    // Lane 0 gathers the least values, lane 1 the greatest.
    __m128d l = _mm_set1_pd(r.lo), h = _mm_set1_pd(r.hi);
    for (; i < to; ++i) {
      const __m128d b = _mm_loadu_pd(bounds + 2 * i);
      l = _mm_min_pd(b, l);
      h = _mm_max_pd(b, h);
    }
    r.lo = _mm_cvtsd_f64(l);
    r.hi = _mm_cvtsd_f64(_mm_unpackhi_pd(h, h));
  }
#endif
  for (; i < to; ++i) {
    r.lo = std::min(r.lo, bounds[2 * i]);
    r.hi = std::max(r.hi, bounds[2 * i + 1]);
  }
}

constexpr size_t kLargePage = size_t{2} << 20;
}  // namespace

void* LevelPyramid::allocateLevel(size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes >= kLargePage) {
    void* p = nullptr;
    if (posix_memalign(&p, kLargePage, bytes) != 0) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);  // a hint: small pages where the system says no
    return p;
  }
#endif
  return ::operator new(bytes);
}

void LevelPyramid::freeLevel(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes >= kLargePage) return std::free(p);
#endif
  ::operator delete(p);
}

bool LevelPyramid::Level::anyNan(size_t from, size_t to) const {
  if (from >= to) return false;
  const size_t w0 = from / 64, w1 = (to - 1) / 64;
  const std::uint64_t head = ~std::uint64_t{0} << (from % 64);
  const std::uint64_t tail = ~std::uint64_t{0} >> (63 - (to - 1) % 64);
  if (w0 == w1) return nan[w0] & head & tail;
  if (nan[w0] & head || nan[w1] & tail) return true;
  for (size_t w = w0 + 1; w < w1; ++w)
    if (nan[w]) return true;
  return false;
}

LevelPyramid::LevelPyramid(const double* values, size_t n) : values_(values), n_(n) {
  if (n == 0) return;
  // The first level, stretches of blocks side by side (each of whole words of NaN flags).
  Level first;
  const size_t blocks = (n + kBlock - 1) / kBlock, words = (blocks + 63) / 64;
  first.bounds.resize(2 * blocks);
  first.nan.assign(words, 0);
  const size_t parts = stretchCount(words, 1 << 8);
  onThreads(parts, [&](size_t t) {
    const size_t from = words * t / parts * 64, to = std::min(blocks, words * (t + 1) / parts * 64);
    for (size_t b = from; b < to; ++b) {
      const ValueRange r = scanRange(values, b * kBlock, std::min(n, (b + 1) * kBlock));
      first.bounds[2 * b] = r.lo;
      first.bounds[2 * b + 1] = r.hi;
      if (r.nan) first.setNan(b);
    }
  });
  levels_.push_back(std::move(first));
  // Each next level over kFanOut blocks of the one below, up to a single block.
  while (levels_.back().size() > 1) {
    const Level& below = levels_.back();
    const size_t m = below.size(), count = (m + kFanOut - 1) / kFanOut;
    Level up;
    up.bounds.resize(2 * count);
    up.nan.assign((count + 63) / 64, 0);
    for (size_t j = 0; j < count; ++j) {
      ValueRange r{kInf, -kInf, false};
      const size_t from = j * kFanOut, to = std::min(m, from + kFanOut);
      joinBounds(r, below.bounds.data(), from, to);
      up.bounds[2 * j] = r.lo;
      up.bounds[2 * j + 1] = r.hi;
      if (below.anyNan(from, to)) up.setNan(j);
    }
    levels_.push_back(std::move(up));
  }
}

ValueRange LevelPyramid::range(size_t first, size_t last) const {
  if (first > last || last >= n_) return {kInf, -kInf, false};
  // The whole blocks of the stretch, [a, b) in blocks, go up the levels; the values of
  // the partial blocks at its ends, [first, a * kBlock) and [b * kBlock, last], are read
  // only where they could change the answer.
  size_t a = (first + kBlock - 1) / kBlock, b = (last + 1) / kBlock;
  if (a >= b) return scanRange(values_, first, last + 1);
  const Level& blocks = levels_[0];
  const size_t headBlock = a - 1, tailBlock = b;
  ValueRange r{kInf, -kInf, false};
  for (size_t k = 0; k < levels_.size() && a < b; ++k) {
    const Level& l = levels_[k];
    auto take = [&](size_t from, size_t to) {
      joinBounds(r, l.bounds.data(), from, to);
      r.nan = r.nan || l.anyNan(from, to);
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
  // The stretch's own first and last values count before its partial blocks: a partial
  // block whose extremes lie within the answer so far, and which holds no NaN, cannot
  // change it (a curve's columns mostly end in such blocks).
  const double head = values_[first], tail = values_[last];
  join(r, head, head, head != head);
  join(r, tail, tail, tail != tail);
  auto edge = [&](size_t block, size_t from, size_t to) {
    if (from >= to || (!blocks.hasNan(block) && blocks.bounds[2 * block] >= r.lo &&
                       blocks.bounds[2 * block + 1] <= r.hi))
      return;
    const ValueRange e = scanRange(values_, from, to);
    join(r, e.lo, e.hi, e.nan);
  };
  edge(headBlock, first, (headBlock + 1) * kBlock);
  edge(tailBlock, tailBlock * kBlock, last + 1);
  return r;
}

void LevelPyramid::prefetch(size_t at) const {
  if (at >= n_) return;
  // The value at `at` (a stretch's first or last, always read), and the first level's
  // blocks that make up its block of the level above: what the partial blocks at a
  // stretch's end are taken from. The levels above are read in order and stay cached.
  __builtin_prefetch(values_ + at);
  const Level& l = levels_[0];
  const size_t from = at / kBlock / kFanOut * kFanOut, to = std::min(l.size(), from + kFanOut);
  for (size_t j = from; j < to; j += 4) __builtin_prefetch(l.bounds.data() + 2 * j);
}

size_t LevelPyramid::bytes() const {
  size_t sum = sizeof(*this);
  for (const Level& l : levels_)
    sum += l.bounds.capacity() * sizeof(double) + l.nan.capacity() * sizeof(std::uint64_t) +
           sizeof(Level);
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
