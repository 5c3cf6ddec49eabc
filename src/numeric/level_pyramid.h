#pragma once
// The least and greatest value of any stretch of a long column, without reading it: the
// column's minimum and maximum over blocks of 64 values, then over blocks of 16 of
// those, and so on up, so a stretch of any length is a few partial blocks at each level.
// A curve of tens of millions of samples is drawn column of pixels by column of pixels
// from them. NaN values are passed over; a block that holds one says so, for the line's
// gaps. The levels take about a quarter of a byte a value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kaldren {

struct ValueRange {
  // lo > hi when the stretch holds no number.
  double lo, hi;
  bool nan;  // a NaN lies in the stretch
  bool empty() const { return !(lo <= hi); }
};

// The least and greatest number of values[first, last) and whether a NaN is among them,
// read two values at a time.
ValueRange scanRange(const double* values, size_t first, size_t last);

class LevelPyramid {
 public:
  static constexpr size_t kBlock = 64;   // values in a block of the first level
  static constexpr size_t kFanOut = 16;  // blocks of a level in one of the next

  // Over values[0, n); the values must stay as they are while the pyramid is used.
  // The first level is worked out on several threads for a long column.
  LevelPyramid(const double* values, size_t n);

  size_t size() const { return n_; }
  const double* values() const { return values_; }
  // Of values[first, last] (last < size()).
  ValueRange range(size_t first, size_t last) const;
  // Asks the processor to fetch what range() reads for a stretch that starts or ends at
  // value `at` (a curve's next columns, while it works on this one).
  void prefetch(size_t at) const;
  // The memory of the levels.
  size_t bytes() const;

  // The pyramid of a shared column, made once and kept while the column lives: every
  // curve over one column (the charts of one table) shares it. Safe from any thread.
  static std::shared_ptr<const LevelPyramid> of(
      const std::shared_ptr<const std::vector<double>>& values);

 private:
  // A long column's levels are asked for on the processor's large pages where the system
  // gives them: each pixel column reads blocks far from the last one's, and on small
  // pages nearly every such read would first walk the page tables.
  template <class T>
  struct LevelMemory {
    using value_type = T;
    LevelMemory() = default;
    template <class U>
    LevelMemory(const LevelMemory<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLevel(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { freeLevel(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LevelMemory<U>&) const {
      return true;
    }
  };
  static void* allocateLevel(size_t bytes);
  static void freeLevel(void* p, size_t bytes);

  struct Level {
    // Block i's least value at bounds[2 i] and its greatest at bounds[2 i + 1], side by
    // side: the blocks at a stretch's end come in a few adjacent cache lines.
    std::vector<double, LevelMemory<double>> bounds;
    std::vector<std::uint64_t> nan;  // bit i % 64 of word i / 64: block i holds a NaN
    size_t size() const { return bounds.size() / 2; }
    bool hasNan(size_t i) const { return (nan[i / 64] >> (i % 64)) & 1; }
    void setNan(size_t i) { nan[i / 64] |= std::uint64_t{1} << (i % 64); }
    // Whether a block of [from, to) holds a NaN.
    bool anyNan(size_t from, size_t to) const;
  };
  const double* values_;
  size_t n_;
  std::vector<Level> levels_;  // levels_[0] over blocks of kBlock values
};

}  // namespace kaldren
