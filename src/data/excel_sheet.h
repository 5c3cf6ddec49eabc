#pragma once
// Internal to the workbook readers: the cells of the sheet being read, collected into
// a table of their own so that a failure half way leaves the caller's table untouched.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"
#include "data/excel_reader.h"
#include "data/text_lines.h"

namespace kaldren::excel {

// The memory one workbook's reading may still take (ExcelLimits::maxMemoryBytes).
class MemoryBudget {
 public:
  MemoryBudget(size_t limit, std::string_view source)
      : left_(limit), limit_(limit), source_(source) {}
  // False when `n` bytes would pass the limit; else they are counted.
  bool tryTake(size_t n) {
    if (n > left_) return false;
    left_ -= n;
    return true;
  }
  void giveBack(size_t n) { left_ += n; }
  size_t left() const { return left_; }
  // tryTake, or Error "Cannot load <source>: <what> would take more than the <limit>
  // bytes of memory a workbook may take".
  void take(size_t n, const std::string& what);
  // The same for a fixed `what`, made into a message only when it is needed.
  void take(size_t n, const char* what) {
    if (!tryTake(n)) exceeded(what);
  }
  [[noreturn]] void exceeded(const std::string& what) const;

 private:
  size_t left_, limit_;
  std::string_view source_;
};

// The text of one column's cells, each followed by a line end, growing without being
// copied once it is large (a mapping of its own that moves as it grows), so that
// reading it costs about what it keeps.
class ColumnText {
 public:
  ColumnText() = default;
  ColumnText(ColumnText&& other) noexcept { *this = std::move(other); }
  ColumnText& operator=(ColumnText&& other) noexcept;
  ColumnText(const ColumnText&) = delete;
  ColumnText& operator=(const ColumnText&) = delete;
  ~ColumnText();

  size_t size() const { return size_; }
  // Appends `text` and a line end.
  void appendLine(std::string_view text);
  // The text, handed over; this one is then empty.
  TextBuffer take();

 private:
  void reserve(size_t n);

  char* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
  bool mapped_ = false;
};

class SheetCells {
 public:
  SheetCells(std::string_view source, MemoryBudget& budget) : source_(source), budget_(budget) {}

  // Stores the value of the cell at 0-based (col, row). Throws Error, before storing,
  // when the cell lies past what a table can count.
  void add(uint32_t col, uint32_t row, std::string_view text);
  // The same for the shared string `index` of the workbook, whose text is stored once
  // for all the cells that name it (a short one is copied). `text` stays valid until
  // take().
  void addShared(uint32_t col, uint32_t row, size_t index, std::string_view text);

  // Room for about `cols` columns of `rows` cells, as the sheet states its size: no more
  // than its bytes or the memory left could hold.
  void expect(uint64_t cols, uint64_t rows, uint64_t partBytes);

  // The table, sized from A1 to the last cell that holds a value (1 x 1 when none does).
  DataTable take();

 private:
  // Checks the cell's place and widens the sheet to it.
  void place(uint32_t col, uint32_t row);
  // Stores the cell as the next line of its column, when it can be one: it comes
  // below the column's cells so far and holds no line end.
  // `allowed` false: only the rows above it are filled, for a cell written later.
  bool asLine(uint32_t col, uint32_t row, std::string_view text, bool allowed);
  // A cell that cannot be a line, written once the lines are in the table.
  void addLate(uint32_t col, uint32_t row, size_t shared, std::string_view text);
  void writeLate(DataTable& table);

  // Most cells: each column's values as lines of a text of its own, 2 bytes a cell
  // besides the text. Rows skipped in a column are empty lines.
  struct Lines {
    ColumnText text;
    DataTable::LineColumn lines;
  };
  // The others (a value with a line end, a cell given again, a long shared string),
  // in the sheet's order. A text of its own is a place in lateText_; a shared string's
  // is the caller's, which stays until take().
  struct Late {
    uint32_t col, row;
    size_t shared;  // the shared string's index, or kOwn
    size_t at, size;
    std::string_view sharedText;
  };
  static constexpr size_t kOwn = ~size_t{0};
  struct SharedPlace {
    int col = -1, row = -1;
    const char* data = nullptr;  // the text that cell held
    bool queued = false;         // a cell names it among the late ones
  };

  std::string_view source_;
  MemoryBudget& budget_;
  std::vector<Lines> cols_;
  std::vector<Late> late_;
  std::string lateText_;
  std::vector<SharedPlace> shared_;
  uint64_t expectedRows_ = 0;
  int64_t lastCol_ = -1, lastRow_ = -1;
};

// A workbook's bytes: those in memory, or (fd >= 0) the file of `fileSize` bytes open
// on `fd`, read as the reading needs them.
struct WorkbookInput {
  std::string_view bytes;
  int fd = -1;
  uint64_t fileSize = 0;
  uint64_t size() const { return fd >= 0 ? fileSize : bytes.size(); }
  // A stream of the file of its own, which its taker closes; Error when none can be had.
  FILE* openStream(std::string_view source) const;
};

// "Cannot load <source>: <what>" for the readers' messages.
[[noreturn]] void fail(std::string_view source, const std::string& what);

// The BIFF8 reader of a compound file (.xls); also recognises an encrypted package.
DataTable readXls(const WorkbookInput& input, char decSep, std::string_view source,
                  const ExcelLimits& limits);
// The Office Open XML reader (.xlsx).
DataTable readXlsx(const WorkbookInput& input, char decSep, std::string_view source,
                   const ExcelLimits& limits);

}  // namespace kaldren::excel
