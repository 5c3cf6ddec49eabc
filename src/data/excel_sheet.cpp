// What the two workbook readers share: the cells of a first sheet as they are placed,
// the memory a reading may take, and the messages of a refusal.
#include "data/excel_sheet.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/error.h"
#include "data/ksdb_reader.h"

namespace kaldren {

namespace excel {

void SheetCells::place(uint32_t col, uint32_t row) {
  if (row >= static_cast<uint32_t>(DataTable::kMaxCount)) {
    fail(source_, "its first sheet has a value in row " + std::to_string(uint64_t{row} + 1) +
                      ", more than the " + std::to_string(DataTable::kMaxCount) +
                      " rows a table can hold");
  }
  if (col >= static_cast<uint32_t>(DataTable::kMaxCount)) {
    fail(source_, "its first sheet has a value in column " + std::to_string(uint64_t{col} + 1) +
                      ", more than the " + std::to_string(DataTable::kMaxCount) +
                      " columns a table can hold");
  }
  if (static_cast<int64_t>(col) > lastCol_) lastCol_ = col;
  if (static_cast<int64_t>(row) > lastRow_) lastRow_ = row;
}

namespace {
// Smaller texts grow on the heap; larger ones in a mapping of their own.
constexpr size_t kMapFrom = size_t{1} << 20;
constexpr size_t kPage = 4096;
// Shared strings up to this long are copied into their column's text, which costs
// about what sharing them would; longer ones are kept once for all their cells.
constexpr size_t kCopiedShared = 32;
// What a line cell holds besides its text: its line end and its offset, 2 bytes or 4.
constexpr size_t kLineCost = 1 + sizeof(uint32_t);

size_t roundToPage(size_t n) { return (n + kPage - 1) / kPage * kPage; }

bool hasLineEnd(std::string_view text) {
  for (const char c : text)
    if (c == '\n' || c == '\r') return true;
  return false;
}
}  // namespace

ColumnText& ColumnText::operator=(ColumnText&& other) noexcept {
  if (this != &other) {
    this->~ColumnText();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

ColumnText::~ColumnText() {
  if (data_ == nullptr) return;
  if (mapped_)
    ::munmap(data_, capacity_);
  else
    std::free(data_);
  data_ = nullptr;
}

void ColumnText::reserve(size_t n) {
  if (n <= capacity_) return;
  size_t capacity = std::max({n, 2 * capacity_, size_t{256}});
  if (capacity < kMapFrom) {
    void* p = std::realloc(data_, capacity);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
    return;
  }
  // A mapping moves to its new place without its pages being copied; untouched, its
  // room beyond the text costs nothing.
  capacity = roundToPage(capacity);
  void* p = mapped_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                    : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                             -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  if (!mapped_) {
    std::memcpy(p, data_, size_);
    std::free(data_);
    mapped_ = true;
  }
  data_ = static_cast<char*>(p);
  capacity_ = capacity;
}

void ColumnText::appendLine(std::string_view text) {
  reserve(size_ + text.size() + 1);
  if (!text.empty()) std::memcpy(data_ + size_, text.data(), text.size());
  size_ += text.size();
  data_[size_++] = '\n';
}

TextBuffer ColumnText::take() {
  if (data_ == nullptr) return {};
  if (mapped_) {
    const size_t keep = roundToPage(size_);
    if (keep < capacity_) {
      ::munmap(data_ + keep, capacity_ - keep);
      capacity_ = keep;
    }
  } else if (capacity_ > size_ + size_ / 8 + 64) {
    if (void* p = std::realloc(data_, size_)) {
      data_ = static_cast<char*>(p);
      capacity_ = size_;
    }
  }
  TextBuffer out = TextBuffer::adopt(data_, size_, capacity_, mapped_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  mapped_ = false;
  return out;
}

bool SheetCells::asLine(uint32_t col, uint32_t row, std::string_view text, bool allowed) {
  if (col >= cols_.size()) {
    budget_.take((col + 1 - cols_.size()) * sizeof(Lines), "its cells");
    cols_.resize(size_t{col} + 1);
  }
  Lines& l = cols_[col];
  const size_t have = l.lines.size();
  if (row < have) return false;
  const bool fits =
      allowed && !hasLineEnd(text) && l.text.size() + text.size() + 1 <= DataTable::kMaxTextBytes;
  if (have == 0 && expectedRows_ > row) l.lines.reserve(static_cast<size_t>(expectedRows_));
  // The rows skipped (and the row itself, for a cell written later) read as empty lines,
  // so that a later value of any of them is written after the lines too.
  const size_t through = fits ? row : size_t{row} + 1;
  if (through > have) {
    budget_.take((through - have) * sizeof(uint32_t) + 1, "its cells");
    if (l.text.size() == 0) l.text.appendLine({});
    const auto blank = static_cast<uint32_t>(l.text.size() - 1);
    for (size_t r = have; r < through; ++r) l.lines.push(blank);
  }
  if (!fits) return false;
  budget_.take(text.size() + kLineCost, "its cells");
  const auto offset = static_cast<uint32_t>(l.text.size());
  l.text.appendLine(text);
  l.lines.push(offset);
  return true;
}

void SheetCells::addLate(uint32_t col, uint32_t row, size_t shared, std::string_view text) {
  // The entry, and the cell's slot and place among the owned cells once it is written.
  size_t cost = sizeof(Late) + sizeof(std::string_view) + 2 * sizeof(uint32_t);
  Late late{col, row, shared, 0, 0, {}};
  if (shared == kOwn) {
    cost += 2 * text.size();  // here, and in the table
    late.at = lateText_.size();
    late.size = text.size();
  } else {
    late.sharedText = text;
    if (!shared_[shared].queued) cost += text.size();
  }
  budget_.take(cost, "its cells");
  if (shared == kOwn)
    lateText_.append(text);
  else
    shared_[shared].queued = true;
  late_.push_back(late);
}

void SheetCells::add(uint32_t col, uint32_t row, std::string_view text) {
  place(col, row);
  if (text.empty()) {
    // An empty value stores nothing, unless it replaces an earlier value of the same
    // cell: a later record of a cell is its value.
    if (col < cols_.size() && row < cols_[col].lines.size()) addLate(col, row, kOwn, text);
    return;
  }
  if (!asLine(col, row, text, true)) addLate(col, row, kOwn, text);
}

void SheetCells::addShared(uint32_t col, uint32_t row, size_t index, std::string_view text) {
  if (text.empty()) return add(col, row, text);
  place(col, row);
  if (index >= shared_.size()) {
    budget_.take((index + 1 - shared_.size()) * sizeof(SharedPlace), "its shared strings");
    shared_.resize(index + 1);
  }
  if (!asLine(col, row, text, text.size() <= kCopiedShared)) addLate(col, row, index, text);
}

void SheetCells::writeLate(DataTable& table) {
  for (const Late& late : late_) {
    const int c = static_cast<int>(late.col), r = static_cast<int>(late.row);
    if (late.shared == kOwn) {
      const std::string_view text(lateText_.data() + late.at, late.size);
      if (!text.empty() || !table.cell(c, r).empty()) table.setCell(c, r, text);
      continue;
    }
    // The first cell of a string keeps it; the others share that cell's text while it
    // still holds it (a cell given twice in a sheet is written again).
    SharedPlace& at = shared_[late.shared];
    if (at.data != nullptr && table.cell(at.col, at.row).data() == at.data) {
      table.shareCell(c, r, at.col, at.row);
      continue;
    }
    table.setCell(c, r, late.sharedText);
    at.col = c;
    at.row = r;
    at.data = table.cell(c, r).data();
  }
}

void SheetCells::expect(uint64_t cols, uint64_t rows, uint64_t partBytes) {
  // A cell with a value is at least "<c><v>1</v></c>" of its part.
  constexpr uint64_t kLeastCellBytes = 15;
  cols = std::clamp<uint64_t>(cols, 1, DataTable::kMaxCount);
  const uint64_t cells = std::min(cols * rows, partBytes / kLeastCellBytes);
  expectedRows_ = std::min<uint64_t>(cells / cols, DataTable::kMaxCount);
  if (budget_.tryTake(static_cast<size_t>(cols) * sizeof(Lines)))
    cols_.reserve(static_cast<size_t>(cols));
}

void MemoryBudget::take(size_t n, const std::string& what) {
  if (!tryTake(n)) exceeded(what);
}

void MemoryBudget::exceeded(const std::string& what) const {
  fail(source_, what + " would take more than the " + std::to_string(limit_) +
                    " bytes of memory a workbook may take");
}

DataTable SheetCells::take() {
  DataTable table;
  for (size_t c = 0; c < cols_.size(); ++c) {
    Lines& l = cols_[c];
    if (l.lines.size() == 0) continue;
    l.lines.finish();
    table.adoptColumn(static_cast<int>(c), l.text.take(), std::move(l.lines));
    l = Lines();
  }
  std::vector<Lines>().swap(cols_);
  writeLate(table);
  late_ = {};
  lateText_ = {};
  table.setRowCount(static_cast<int>(lastRow_ + 1));
  table.setColCount(static_cast<int>(lastCol_ + 1));
  return table;
}

FILE* WorkbookInput::openStream(std::string_view source) const {
  const int copy = ::dup(fd);
  FILE* f = copy >= 0 ? ::fdopen(copy, "rb") : nullptr;
  if (f == nullptr) {
    const int err = errno;
    if (copy >= 0) ::close(copy);
    fail(source, std::string("the file cannot be read: ") + std::strerror(err));
  }
  return f;
}

void fail(std::string_view source, const std::string& what) {
  throw Error("Cannot load " + sourceForMessage(source) + ": " + what);
}

}  // namespace excel

}  // namespace kaldren
