#include "data/project_file.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/number_text.h"
#include "data/text_lines.h"

namespace kaldren {

namespace {

// Counted from 0: the schedule's 6 slots of 4 lines fill 2 to 25, so the phase lines start at 26
// and, being three, put the pseudo-phase ones at 29.
constexpr int kFirstPhaseLine = 26;
constexpr int kFirstPseudoLine = 29;

std::string projectName(std::string_view source) {
  return source.empty() ? std::string("the project") : sourceForMessage(source);
}

std::string quotedTitle(const DataTable& table, int col) {
  const std::string_view t = table.cell(col, 0);
  if (t.empty()) return "untitled";
  std::string q(1, '"');
  q += messageQuote(t);
  q += '"';
  return q;
}

std::string place(const DataTable& table, int col, int row) {
  return "column " + std::to_string(col + 1) + " (" + quotedTitle(table, col) + "), row " +
         std::to_string(row + 1);
}

bool hasLineBreak(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

// Where the composed file would first read back otherwise, and how.
enum class Fault { None, TitleBreak, NumericTitle, ValueBreak, NoNumber, Gap };

std::string faultText(const DataTable& table, Fault fault, int col, int row) {
  switch (fault) {
    case Fault::TitleBreak:
      return "the title of " + place(table, col, 0) + " holds a line break and will come back " +
             "as more than one cell";
    case Fault::NumericTitle:
      return "the title of " + place(table, col, 0) +
             " is a number and will come back as a value of column " + std::to_string(col);
    case Fault::ValueBreak:
      return "the cell in " + place(table, col, row) +
             " holds a line break and will come back as more than one cell";
    case Fault::NoNumber:
      return "the cell in " + place(table, col, row) + " (\"" + messageQuote(table.cell(col, row)) +
             "\") is no number and will come back as the title of a new column";
    case Fault::Gap:
      return "an empty cell above " + place(table, col, row) +
             " is left out, so the values below it will come back one row or more higher";
    case Fault::None:
      break;
  }
  return {};
}

Fault titleFault(std::string_view title, int col, char decSep) {
  if (hasLineBreak(title)) return Fault::TitleBreak;
  // The first line always starts column 1; any later numeric title is read as a value.
  if (col > 0 && isNumericCell(title, decSep)) return Fault::NumericTitle;
  return Fault::None;
}

Fault valueFault(std::string_view v, bool gapAbove, char decSep) {
  if (hasLineBreak(v)) return Fault::ValueBreak;
  if (!isNumericCell(v, decSep)) return Fault::NoNumber;
  return gapAbove ? Fault::Gap : Fault::None;
}

// The longest value the quick test below takes; any other goes to isNumericCell.
constexpr size_t kShortBytes = 16;
// Bytes past a line's end that a short value's copy writes (the next line overwrites
// them).
constexpr size_t kWritePast = 16;

constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;

// The high bit of each byte of `x` that is zero.
inline uint64_t zeroBytes(uint64_t x) { return ~(((x & ~kHigh) + ~kHigh) | x) & kHigh; }

// A value of 1 to 16 bytes as two words, the bytes past its end zero, read without
// going past it.
inline void loadShort(const char* s, size_t n, uint64_t w[2]) {
  static_assert(std::endian::native == std::endian::little);
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    w[0] = a;
    w[1] = n > 8 ? b >> (8 * (16 - n)) : 0;
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    w[0] = a | uint64_t{b} << (8 * (n - 4));
    w[1] = 0;
  } else {
    const auto byte = [s](size_t k) { return uint64_t{static_cast<uint8_t>(s[k])} << (8 * k); };
    w[0] = byte(0) | byte(n / 2) | byte(n - 1);
    w[1] = 0;
  }
}

// Whether the reader surely takes a value of n bytes (1 to 16, as loadShort gives them)
// for a number: a sign at most, then digits with one separator at most among them.
// Without a branch, whatever the sign or the separator's place. A false answer only
// means isNumericCell decides.
inline bool plainNumber(const uint64_t w[2], size_t n, char sep) {
  const uint64_t zeros = kOnes * '0';
  uint64_t bad = 0, digits = 0, seps = 0;
  for (size_t i = 0; i < 2; ++i) {
    // Bytes past the end count as digits here, and are not counted below.
    const size_t k = n > 8 * i ? std::min<size_t>(n - 8 * i, 8) : 0;
    const uint64_t keep = k == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * k)) - 1;
    const uint64_t x = (w[i] & keep) | (zeros & ~keep);
    // A byte is a digit when it XORs with '0' to below 10.
    const uint64_t d = x ^ zeros;
    const uint64_t nonDigit = (((d | kHigh) - kOnes * 10) | d) & kHigh;
    const uint64_t sign =
        i == 0 ? (zeroBytes(x ^ (kOnes * '-')) | zeroBytes(x ^ (kOnes * '+'))) & 0x80 : 0;
    const uint64_t sepHere = (zeroBytes(x ^ (kOnes * '.')) | zeroBytes(x ^ (kOnes * ',')) |
                              zeroBytes(x ^ (kOnes * static_cast<uint8_t>(sep)))) &
                             ~sign;
    bad |= nonDigit & ~(sepHere | sign);
    digits |= ~nonDigit & kHigh & keep;
    // The two words' marks on bits of their own, so that one test counts them.
    seps |= sepHere >> i;
  }
  return bad == 0 && digits != 0 && (seps & (seps - 1)) == 0;
}

// Cells read from the table at a time: their views stay in the first-level cache.
constexpr int kCellsAtOnce = 512;

inline char* put(char* out, std::string_view v) {
  // An empty view may hold no pointer at all, which memcpy must not be given.
  if (!v.empty()) std::memcpy(out, v.data(), v.size());
  return out + v.size();
}

inline char* putLine(char* out, std::string_view v) {
  out = put(out, v);
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

const std::string_view kMark = "\xEF\xBB\xBF";

}  // namespace

std::vector<std::string> ProjectHeader::lines(int from, int n) const {
  std::vector<std::string> out;
  for (int k = from; k < from + n && k < kProjectHeaderLines; ++k)
    out.push_back(text[static_cast<size_t>(k)]);
  return out;
}

std::vector<std::string> projectHeaderLines(const DataTable& table, const ProjectRecords& records) {
  std::vector<std::string> h(kProjectHeaderLines, "-1");
  h[0] = std::to_string(table.colCount());
  h[1] = std::to_string(table.rowCount());
  // The history's records in order, as many as the six slots hold.
  for (size_t k = 0; k < records.schedule.size() && k < 4 * kScheduleRecordSlots; ++k) {
    // An empty line would fail strToInt on reopening, so copying stops and the remaining slots
    // keep "-1".
    if (records.schedule[k].empty()) break;
    h[2 + k] = records.schedule[k];
  }
  for (size_t k = 0; k < records.phase.size() && k < 3; ++k)
    h[kFirstPhaseLine + k] = records.phase[k];
  for (size_t k = 0; k < records.pseudo.size() && k < 4; ++k)
    h[kFirstPseudoLine + k] = records.pseudo[k];
  return h;
}

// A piece of the file, with room past it for a short value's copy.
struct ProjectComposer::Piece {
  std::string bytes = std::string(ProjectComposer::kPieceBytes + kWritePast, '\0');
  size_t capacity = ProjectComposer::kPieceBytes;
  size_t used = 0;
};

// The thread that composes the next piece while the caller writes the one before.
class ProjectComposer::Ahead {
 public:
  explicit Ahead(std::function<void(Piece&)> compose)
      : compose_(std::move(compose)), thread_([this] { run(); }) {}
  ~Ahead() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Ahead(const Ahead&) = delete;
  Ahead& operator=(const Ahead&) = delete;

  void ask(Piece& piece) {
    {
      const std::lock_guard lock(mutex_);
      piece_ = &piece;
      step_ = Step::Asked;
    }
    changed_.notify_all();
  }
  // The piece asked for once it is composed; none when none was asked for. What
  // composing it threw is thrown here.
  Piece* take() {
    std::unique_lock lock(mutex_);
    if (step_ == Step::Idle) return nullptr;
    changed_.wait(lock, [this] { return step_ == Step::Ready; });
    step_ = Step::Idle;
    if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
    return piece_;
  }

 private:
  enum class Step { Idle, Asked, Ready };

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return quit_ || step_ == Step::Asked; });
      if (quit_) return;
      lock.unlock();
      try {
        compose_(*piece_);
      } catch (...) {
        failed_ = std::current_exception();
      }
      lock.lock();
      step_ = Step::Ready;
      changed_.notify_all();
    }
  }

  std::function<void(Piece&)> compose_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Step step_ = Step::Idle;
  bool quit_ = false;
  Piece* piece_ = nullptr;
  std::exception_ptr failed_;
  std::thread thread_;  // last: it starts once the rest is made
};

struct ProjectComposer::State {
  // Two pieces: the caller writes one while the other is composed.
  Piece pieces[2];
  Piece* piece = &pieces[0];  // the one being composed
  bool done = false;
  // The next line: the mark (-1), a header line, then row `row` of column `col` (row 0
  // its title).
  int headerLine = -1;
  int col = 0, row = 0;
  bool gap = false;         // an empty cell above, in this column
  bool valuesRead = false;  // its values were read as numbers under the separator
  // Cells cellsFrom .. cellsFrom + cellsCount - 1 of the column, as read.
  std::unique_ptr<std::string_view[]> cells = std::make_unique<std::string_view[]>(kCellsAtOnce);
  int cellsFrom = 0, cellsCount = 0;
  Fault fault = Fault::None;
  int faultCol = 0, faultRow = 0;

  // Room for `n` more bytes: none while the piece holds bytes to go first; a line
  // longer than a piece gets a piece of its own size.
  bool room(size_t n) {
    Piece& p = *piece;
    if (p.used + n <= p.capacity) return true;
    if (p.used > 0) return false;
    p.bytes.assign(n + kWritePast, '\0');
    p.capacity = n;
    return true;
  }
};

ProjectComposer::ProjectComposer(const DataTable& table, std::vector<std::string> header,
                                 char decSep, bool check)
    : table_(table),
      header_(std::move(header)),
      decSep_(decSep),
      check_(check),
      state_(std::make_unique<State>()) {}

// The thread goes first: it may be composing into the state.
ProjectComposer::~ProjectComposer() { ahead_.reset(); }

void ProjectComposer::compose(Piece& piece) {
  State& s = *state_;
  s.piece = &piece;
  piece.used = 0;
  if (!s.done && fill()) {
    s.done = true;
    if (s.fault != Fault::None) problem_ = faultText(table_, s.fault, s.faultCol, s.faultRow);
  }
}

std::string_view ProjectComposer::next() {
  State& s = *state_;
  Piece* got = nullptr;
  if (ahead_) {
    got = ahead_->take();
  } else if (!s.done) {
    // The first piece, here: a file of one piece needs no thread.
    got = &s.pieces[0];
    compose(*got);
  }
  if (!got) return {};
  if (!s.done) {
    Piece& other = got == &s.pieces[0] ? s.pieces[1] : s.pieces[0];
    if (!ahead_) ahead_ = std::make_unique<Ahead>([this](Piece& p) { compose(p); });
    ahead_->ask(other);
  }
  return {got->bytes.data(), got->used};
}

bool ProjectComposer::fill() {
  State& s = *state_;
  Piece& p = *s.piece;
  for (; s.headerLine < static_cast<int>(header_.size()); ++s.headerLine) {
    if (s.headerLine < 0) {
      if (!s.room(kMark.size())) return false;
      p.used = static_cast<size_t>(put(p.bytes.data(), kMark) - p.bytes.data());
      continue;
    }
    const std::string_view line = header_[static_cast<size_t>(s.headerLine)];
    if (!s.room(line.size() + 2)) return false;
    p.used = static_cast<size_t>(putLine(p.bytes.data() + p.used, line) - p.bytes.data());
  }
  // A separator that is a line end would hide a break from the quick test.
  const char quickSep = decSep_ == '\r' || decSep_ == '\n' ? '.' : decSep_;
  for (; s.col < table_.colCount(); ++s.col, s.row = 0) {
    if (s.row == 0) {
      // The title line always: an untitled column written without one would join the
      // column before it on reopening.
      const std::string_view title = table_.cell(s.col, 0);
      if (!s.room(title.size() + 2)) return false;
      p.used = static_cast<size_t>(putLine(p.bytes.data() + p.used, title) - p.bytes.data());
      if (check_ && (s.fault = titleFault(title, s.col, decSep_)) != Fault::None) {
        check_ = false;
        s.faultCol = s.col;
      }
      s.row = 1;
      s.gap = false;
      // Values the text reader took for numbers under this separator read back as such
      // (none is empty, none holds a line break).
      s.valuesRead = table_.valuesReadAsNumbers(s.col, decSep_);
      s.cellsFrom = s.cellsCount = 0;
    }
    // Every kept value, also below RowCount: extraction reads those cells.
    const int rows = table_.storedRows(s.col);
    while (s.row < rows) {
      if (s.row >= s.cellsFrom + s.cellsCount) {
        s.cellsFrom = s.row;
        s.cellsCount = std::min(kCellsAtOnce, rows - s.row);
        table_.cells(s.col, s.cellsFrom, s.cellsCount, s.cells.get());
      }
      const std::string_view* cells = s.cells.get() + (s.row - s.cellsFrom);
      const int n = s.cellsFrom + s.cellsCount - s.row;
      char* const begin = p.bytes.data();
      char* const end = begin + p.capacity;
      char* out = begin + p.used;
      bool gap = s.gap;
      bool check = check_ && !s.valuesRead;  // a local: the stores below may alias any member
      int k = 0;
      for (; k < n; ++k) {
        const std::string_view v = cells[k];
        if (v.empty()) {
          gap = true;
          continue;
        }
        if (static_cast<size_t>(end - out) < v.size() + 2) break;
        if (v.size() <= kShortBytes) {
          // Copied and checked from the same two words.
          uint64_t w[2];
          loadShort(v.data(), v.size(), w);
          std::memcpy(out, w, sizeof w);
          out += v.size();
          *out++ = '\r';
          *out++ = '\n';
          if (!check || (!gap && plainNumber(w, v.size(), quickSep))) continue;
        } else {
          out = putLine(out, v);
          if (!check) continue;
        }
        if ((s.fault = valueFault(v, gap, decSep_)) != Fault::None) {
          check = check_ = false;
          s.faultCol = s.col;
          s.faultRow = s.row + k;
        }
      }
      p.used = static_cast<size_t>(out - begin);
      s.gap = gap;
      s.row += k;
      if (k < n && !s.room(cells[k].size() + 2)) return false;
    }
  }
  return true;
}

namespace {

ComposedProject composeWhole(const DataTable& table, const std::vector<std::string>& header,
                             char decSep, bool check) {
  ProjectComposer composer(table, header, decSep, check);
  ComposedProject result;
  for (std::string_view piece = composer.next(); !piece.empty(); piece = composer.next())
    result.bytes += piece;
  result.problem = composer.problem();
  return result;
}

}  // namespace

std::string composeProject(const DataTable& table, const std::vector<std::string>& header) {
  return composeWhole(table, header, '.', false).bytes;
}

ComposedProject composeCheckedProject(const DataTable& table,
                                      const std::vector<std::string>& header, char decSep) {
  return composeWhole(table, header, decSep, true);
}

std::optional<std::string> projectRoundTripProblem(const DataTable& table, char decSep) {
  return composeWhole(table, {}, decSep, true).problem;
}

ProjectHeader readProjectHeader(std::string_view text, std::string_view source, size_t* cellsFrom) {
  ProjectHeader h;
  LineSplitter lines(text);
  std::string_view line;
  for (int k = 0; k < kProjectHeaderLines; ++k) {
    if (!lines.next(line)) {
      throw Error("Cannot open " + projectName(source) + ": it has " + std::to_string(k) +
                  " lines, fewer than the " + std::to_string(kProjectHeaderLines) +
                  " lines of a project's header");
    }
    try {
      h.value[static_cast<size_t>(k)] = strToInt(line);
    } catch (const Error& e) {
      throw Error("Cannot open " + projectName(source) + ": line " + std::to_string(k + 1) +
                  " of its header: " + e.what());
    }
    h.text[static_cast<size_t>(k)] = std::string(line);
  }
  // Only the two counts have a range check; the other 31 lines are known to be integers and
  // nothing more.
  for (int k = 0; k < 2; ++k) {
    const int n = h.value[static_cast<size_t>(k)];
    if (n < 0 || n > DataTable::kMaxCount) {
      throw Error("Cannot open " + projectName(source) + ": it states " + std::to_string(n) +
                  (k == 0 ? " columns" : " rows") + "; a table holds 0 to " +
                  std::to_string(DataTable::kMaxCount));
    }
  }
  if (cellsFrom) *cellsFrom = lines.position();
  return h;
}

ProjectHeader readProject(std::string text, char decSep, DataTable& table,
                          std::string_view source) {
  size_t cellsFrom = 0;
  // The offset counts from the start of the text, so it holds after the move below; the header
  // must be read first, which also leaves `table` untouched when it throws.
  ProjectHeader h = readProjectHeader(text, source, &cellsFrom);
  placeCells(TextBuffer(std::move(text)), cellsFrom, h.value[0], h.value[1], decSep, table, source);
  return h;
}

ProjectHeader readProjectFile(const std::string& path, char decSep, DataTable& table) {
  // decodeText removes the byte-order mark that composeProject writes; strToInt would refuse the
  // first header line with it.
  return readProject(decodeText(readFileBytes(path), path), decSep, table, path);
}

}  // namespace kaldren
