#include "data/data_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/error.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kaldren {

namespace {
constexpr size_t kBlock = 64 * 1024;

void checkTextSize(size_t bytes) {
  if (bytes > DataTable::kMaxTextBytes) {
    throw Error("A table can keep at most " + std::to_string(DataTable::kMaxTextBytes) +
                " bytes of text; this one has " + std::to_string(bytes));
  }
}

#if defined(__SSE2__)
// The length of a line of fewer than 16 bytes from one comparison of the 16 at
// `begin`, which must all lie in the text; 16 when it is longer.
inline size_t shortLineLength(const char* begin) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
  const __m128i hit =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) | 0x10000u;
  return static_cast<size_t>(__builtin_ctz(mask));
}
#endif
}  // namespace

void DataTable::setColCount(int n) { colCount_ = std::max(1, n); }
void DataTable::setRowCount(int n) { rowCount_ = std::max(1, n); }

std::string_view DataTable::store(std::string_view text) {
  if (text.size() > blockSize_ - blockUsed_) {
    const size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    blockSize_ = size;
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, text.data(), text.size());
  blockUsed_ += text.size();
  return {at, text.size()};
}

DataTable::Column& DataTable::column(int col) {
  if (col >= static_cast<int>(cols_.size())) cols_.resize(static_cast<size_t>(col) + 1);
  Column& c = cols_[static_cast<size_t>(col)];
  c.numericUnder = 0;  // whatever is written now was not read
  return c;
}

void DataTable::LineColumn::reserve(size_t rows) {
  deltas_.reserve(rows);
  bases_.reserve((rows + kGroup - 1) / kGroup);
}

void DataTable::LineColumn::pushSlow(uint32_t offset) {
  if (!wide_.empty()) {
    wide_.push_back(offset);
  } else if (deltas_.size() % kGroup == 0) {
    bases_.push_back(offset);
    deltas_.push_back(0);
  } else {
    // A line too far from its group's first (long lines, or out of order): 4 bytes a
    // cell from now on.
    wide_.reserve(deltas_.capacity() + 1);
    for (size_t r = 0; r < deltas_.size(); ++r) wide_.push_back(this->offset(r));
    wide_.push_back(offset);
    deltas_ = {};
    bases_ = {};
  }
}

void DataTable::LineColumn::finish() {
  if (deltas_.capacity() > 2 * deltas_.size() + 64) deltas_.shrink_to_fit();
  if (bases_.capacity() > 2 * bases_.size() + 64) bases_.shrink_to_fit();
  if (wide_.capacity() > 2 * wide_.size() + 64) wide_.shrink_to_fit();
}

void DataTable::setCell(int col, int row, std::string_view text) {
  if (col < 0 || row < 0) return;
  auto& c = cellsColumn(col);
  const auto r = static_cast<size_t>(row);
  if (r >= c.cells.size()) {
    if (text.empty()) return;  // an empty cell is what an unwritten one reads as
    c.cells.resize(r + 1, kEmpty);
  }
  uint32_t& slot = c.cells[r];
  if (text.empty()) {
    slot = kEmpty;
    return;
  }
  // A new place among the owned cells, also for a cell written again: its old place
  // may be shared with other cells (shareCell).
  if (owned_.size() >= kOwned - 1) throw std::bad_alloc();
  owned_.push_back(store(text));
  slot = kOwned | static_cast<uint32_t>(owned_.size() - 1);
}

DataTable::Column& DataTable::cellsColumn(int col) {
  auto& c = column(col);
  if (!c.lines.deltas_.empty()) {
    // A loaded column takes cells of any kind from now on.
    c.cells.resize(c.lines.size());
    for (size_t r = 0; r < c.cells.size(); ++r) c.cells[r] = c.lines.offset(r);
    c.lines = {};
  }
  return c;
}

void DataTable::shareCell(int col, int row, int fromCol, int fromRow) {
  if (col < 0 || row < 0) return;
  uint32_t from = kEmpty;
  if (fromCol >= 0 && fromRow >= 0 && fromCol < static_cast<int>(cols_.size())) {
    const Column& src = cols_[static_cast<size_t>(fromCol)];
    if (src.lines.deltas_.empty() && static_cast<size_t>(fromRow) < src.cells.size())
      from = src.cells[static_cast<size_t>(fromRow)];
  }
  // Only a text of the table's own has one place for every cell; a line of a loaded
  // text belongs to its column's text.
  if (from == kEmpty || !(from & kOwned)) {
    setCell(col, row, std::string(cell(fromCol, fromRow)));
    return;
  }
  auto& c = cellsColumn(col);
  const auto r = static_cast<size_t>(row);
  if (r >= c.cells.size()) c.cells.resize(r + 1, kEmpty);
  c.cells[r] = from;
}

void DataTable::adoptLines(TextBuffer textIn, std::vector<LineColumn> columns) {
  checkTextSize(textIn.size());
  auto text = std::make_unique<const TextBuffer>(std::move(textIn));
  const TextBuffer* kept = text.get();
  bool used = false;
  // In one step: a table of many short columns would otherwise hold its columns twice
  // while they grow.
  if (columns.size() > cols_.size()) cols_.reserve(columns.size());
  for (size_t ci = 0; ci < columns.size(); ++ci)
    if (columns[ci].size() != 0 && adoptInto(static_cast<int>(ci), columns[ci], kept)) used = true;
  if (used) texts_.push_back(std::move(text));
}

void DataTable::adoptColumn(int col, TextBuffer textIn, LineColumn lines) {
  if (col < 0 || lines.size() == 0) return;
  checkTextSize(textIn.size());
  auto text = std::make_unique<const TextBuffer>(std::move(textIn));
  if (adoptInto(col, lines, text.get())) texts_.push_back(std::move(text));
}

bool DataTable::adoptInto(int col, LineColumn& lines, const TextBuffer* kept) {
  Column& c = column(col);
  if (c.cells.empty() && c.lines.deltas_.empty()) {
    c.text = kept;
    c.numericUnder = lines.numericUnder_;
    if (lines.deltas_.empty())
      c.cells.swap(lines.wide_);
    else
      c.lines = std::move(lines);
    return true;
  }
  // A column that holds cells already (a table that was not emptied): written cell
  // by cell, as setCell would, since a column points into one text only.
  for (size_t r = 0; r < lines.size(); ++r) {
    const char* begin = kept->data() + lines.offset(r);
    setCell(col, static_cast<int>(r), {begin, lineLength(begin, kept->data() + kept->size())});
  }
  return false;
}

void DataTable::cells(int col, int from, int n, std::string_view* out) const {
  for (; n > 0 && from < 0; --n, ++from) *out++ = {};
  if (n <= 0) return;
  if (col < 0 || col >= static_cast<int>(cols_.size())) {
    std::fill(out, out + n, std::string_view());
    return;
  }
  // Everything a cell needs, read once: the stores below may alias any of it.
  const Column& c = cols_[static_cast<size_t>(col)];
  const size_t first = static_cast<size_t>(from);
  const size_t last = first + static_cast<size_t>(n);
  const char* const text = c.text ? c.text->data() : nullptr;
  const char* const end = c.text ? text + c.text->size() : nullptr;
  if (!c.lines.deltas_.empty()) {
    const uint32_t* const bases = c.lines.bases_.data();
    const uint16_t* const deltas = c.lines.deltas_.data();
    const size_t stored = std::min(last, c.lines.deltas_.size());
    size_t r = first;
    for (; r < stored; ++r) {
      const char* begin = text + bases[r / kGroup] + deltas[r];
#if defined(__SSE2__)
      // Most values are short: one comparison, no loop.
      if (end - begin >= 16) {
        const size_t len = shortLineLength(begin);
        *out++ = {begin, len < 16 ? len : 16 + lineLength(begin + 16, end)};
        continue;
      }
#endif
      *out++ = {begin, lineLength(begin, end)};
    }
    for (; r < last; ++r) *out++ = {};
    return;
  }
  for (size_t r = first; r < last; ++r) *out++ = cell(col, static_cast<int>(r));
}

int DataTable::storedRows(int col) const {
  if (col < 0 || col >= static_cast<int>(cols_.size())) return 0;
  const Column& c = cols_[static_cast<size_t>(col)];
  return static_cast<int>(c.lines.deltas_.empty() ? c.cells.size() : c.lines.size());
}

void DataTable::clear() {
  cols_.clear();
  texts_.clear();
  owned_.clear();
  blocks_.clear();
  blockUsed_ = blockSize_ = 0;
  colCount_ = 1;
  rowCount_ = 1;
}

}  // namespace kaldren
