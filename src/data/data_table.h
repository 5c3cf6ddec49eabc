#pragma once
// The table of loaded measurements: text cells addressed by (column, row) from 0,
// row 0 holding the column titles. Cells written outside the stated size are kept
// (column extraction reads them) without changing ColCount or RowCount.
//
// A reader hands the decoded file over once, and each of its cells is then the
// offset of a line of that text: the cell runs to the line's end. Offsets are kept in
// 2 bytes a cell (a 4-byte base per 64 rows) where lines are shorter than about 1 KiB,
// else in 4, so a loaded table costs little more than its text. The text is read into
// memory of our own, never left mapped from the file: a file rewritten or cut on disk
// afterwards changes nothing in the table. Cells written one by one (setCell) are
// copied into the table's own storage.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_buffer.h"

namespace kaldren {

class DataTable {
 public:
  // The largest count a table may state; larger tables are refused by the readers.
  static constexpr int kMaxCount = 65535;
  // The longest text a reader may hand over: cell offsets have 31 bits.
  static constexpr size_t kMaxTextBytes = 0x7FFFFFFF;

  DataTable() = default;
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;
  DataTable(DataTable&&) = default;
  DataTable& operator=(DataTable&&) = default;

  int colCount() const { return colCount_; }
  int rowCount() const { return rowCount_; }
  // A count below 1 gives 1; changing the size never alters cells.
  void setColCount(int n);
  void setRowCount(int n);

  // A cell never written (or with a negative address) reads as the empty text. The
  // view stays valid until the cell is written again or the table is cleared or
  // destroyed.
  std::string_view cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= static_cast<int>(cols_.size())) return {};
    const Column& c = cols_[static_cast<size_t>(col)];
    const auto r = static_cast<size_t>(row);
    uint32_t v;
    if (!c.lines.deltas_.empty()) {
      if (r >= c.lines.deltas_.size()) return {};
      v = c.lines.bases_[r / kGroup] + c.lines.deltas_[r];
    } else {
      if (r >= c.cells.size()) return {};
      v = c.cells[r];
      if (v == kEmpty) return {};
      if (v & kOwned) return owned_[v & ~kOwned];
    }
    const char* begin = c.text->data() + v;
    return {begin, lineLength(begin, c.text->data() + c.text->size())};
  }
  // The cells (col, from) to (col, from + n - 1) into cells[0] to cells[n - 1], as
  // cell() reads them; quicker than n calls of it, where a caller goes down a column.
  void cells(int col, int from, int n, std::string_view* cells) const;
  // Copies `text` into the table's own storage.
  void setCell(int col, int row, std::string_view text);
  // Room for `n` cells written by setCell, for a reader that knows about how many come.
  void reserveOwnedCells(size_t n) { owned_.reserve(n); }
  // The cell (col, row) reads as (fromCol, fromRow) does now, sharing its storage where
  // the table owns that text: a text shared by many cells (a workbook's shared string)
  // is kept once. Writing either cell later changes only that cell.
  void shareCell(int col, int row, int fromCol, int fromRow);

  // Whether every value cell of the column (row 1 on) is a line its reader took for a
  // number under `decSep` (isNumericCell), none written since: what a save need not
  // check again.
  bool valuesReadAsNumbers(int col, char decSep) const {
    return col >= 0 && col < static_cast<int>(cols_.size()) && decSep != 0 &&
           cols_[static_cast<size_t>(col)].numericUnder == decSep;
  }

  // Removes every cell and sets the size to 1 x 1.
  void clear();

  // Columns that hold any stored cell (may exceed colCount()).
  int storedColumns() const { return static_cast<int>(cols_.size()); }
  // Rows stored in one column (may exceed rowCount()).
  int storedRows(int col) const;

  // One column as the offsets of its lines in a text, given in ascending order by a
  // reader line by line: 2 bytes a cell while the lines allow it, else 4.
  class LineColumn {
   public:
    void reserve(size_t rows);
    void push(uint32_t offset) {
      if (!wide_.empty() || deltas_.size() % kGroup == 0 || offset - bases_.back() > 0xFFFF)
        pushSlow(offset);
      else
        deltas_.push_back(static_cast<uint16_t>(offset - bases_.back()));
    }
    // Every line pushed after the first was taken for a number under `decSep`.
    void valuesNumericUnder(char decSep) { numericUnder_ = decSep; }
    // Gives back the room reserved beyond the rows pushed, when that is much.
    void finish();
    size_t size() const { return deltas_.empty() ? wide_.size() : deltas_.size(); }
    uint32_t offset(size_t row) const {
      return deltas_.empty() ? wide_[row] : bases_[row / kGroup] + deltas_[row];
    }

   private:
    friend class DataTable;
    void pushSlow(uint32_t offset);

    std::vector<uint32_t> wide_;    // 4 bytes a cell, once a line was too far
    std::vector<uint32_t> bases_;   // else the offset of each group's first line
    std::vector<uint16_t> deltas_;  // and each line's distance from it
    char numericUnder_ = 0;
  };

  // Bulk filling by the readers: the table keeps `text` (at most kMaxTextBytes), and
  // line r of columns[c] becomes the cell (c, r), running to that line's end (CR, LF
  // or the end of the text). Cells the table already holds are overwritten as setCell
  // would; others stay.
  void adoptLines(TextBuffer text, std::vector<LineColumn> columns);
  // The same for the one column `col`, whose lines are those of a text of its own.
  void adoptColumn(int col, TextBuffer text, LineColumn lines);

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr uint32_t kOwned = 0x80000000;  // the rest indexes owned_
  static constexpr size_t kGroup = 64;            // rows that share a base

  // A column's cells are lines of one kept text, or cells of any kind: offsets into
  // that text, kEmpty, or marked indices of owned_. A column written by setCell after
  // it was loaded turns from the first form into the second.
  struct Column {
    const TextBuffer* text = nullptr;
    LineColumn lines;  // in use while lines.deltas_ is not empty
    std::vector<uint32_t> cells;
    char numericUnder = 0;  // the separator its values were read as numbers under, or 0
  };

  static size_t lineLength(const char* begin, const char* end);
  // Column `col` takes `lines` of `kept`; false when it held cells, which are then
  // overwritten cell by cell instead.
  bool adoptInto(int col, LineColumn& lines, const TextBuffer* kept);
  Column& column(int col);
  // The column, turned into cells of any kind if it was loaded as lines.
  Column& cellsColumn(int col);
  std::string_view store(std::string_view text);

  int colCount_ = 1;
  int rowCount_ = 1;
  std::vector<Column> cols_;
  std::vector<std::unique_ptr<const TextBuffer>> texts_;
  // Cells written by setCell: views into blocks that never move.
  std::vector<std::string_view> owned_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0, blockSize_ = 0;
};

inline size_t DataTable::lineLength(const char* begin, const char* end) {
  const char* p = begin;
  // Eight bytes at a time: a byte is CR or LF when it XORs to zero with one of them.
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  while (end - p >= 8) {
    uint64_t w;
    __builtin_memcpy(&w, p, 8);
    const uint64_t lf = w ^ (kOnes * '\n'), cr = w ^ (kOnes * '\r');
    const uint64_t hit = ((lf - kOnes) & ~lf & kHigh) | ((cr - kOnes) & ~cr & kHigh);
    if (hit != 0) return static_cast<size_t>(p - begin) + (__builtin_ctzll(hit) >> 3);
    p += 8;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return static_cast<size_t>(p - begin);
}

}  // namespace kaldren
