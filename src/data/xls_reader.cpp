// The Excel 97-2003 (BIFF8) reader: libgsf opens the compound file, and the records of
// its workbook stream are read here as they come, a chunk of the stream at a time.
#include <gsf/gsf.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "data/excel_cell_text.h"
#include "data/excel_sheet.h"

namespace kaldren::excel {

namespace {

// Record identifiers.
enum : uint16_t {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kContinue = 0x003C,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kArray = 0x0221,
  kTable = 0x0236,
  kShrFmla = 0x04BC,
  kFormat = 0x041E,
  kBof = 0x0809,
};

uint16_t u16(const char* p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) |
                               (static_cast<unsigned char>(p[1]) << 8));
}
uint32_t u32(const char* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }
double f64(const char* p) {
  double v;
  std::memcpy(&v, p, 8);  // BIFF is little-endian, like every machine we build for
  return v;
}

double rkValue(uint32_t rk) {
  double v;
  if (rk & 2) {
    v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, 8);
  }
  return (rk & 1) ? v / 100 : v;
}

struct Record {
  uint16_t id;
  std::string_view data;
};

[[noreturn]] void damaged(std::string_view source, const char* what) {
  fail(source, std::string("the workbook is damaged (") + what + ")");
}

// The records of the workbook stream from a given offset, read from it a chunk at a
// time: a record's data stays valid until the next call.
class Records {
 public:
  Records(GsfInput* stream, uint64_t size, uint64_t pos, size_t chunk, MemoryBudget& budget,
          std::string_view source)
      : in_(stream),
        size_(size),
        read_(pos),
        // A chunk, or the whole of a smaller stream.
        chunk_(static_cast<size_t>(
            std::max<uint64_t>(std::min<uint64_t>(size - std::min(pos, size), chunk), 2))),
        budget_(budget),
        source_(source) {
    if (gsf_input_seek(in_, static_cast<gsf_off_t>(pos), G_SEEK_SET))
      damaged(source_, "its workbook stream cannot be read");
  }
  ~Records() { budget_.giveBack(buf_.size()); }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;

  bool next(Record& r) {
    if (left() == 0) return false;
    if (!have(4)) fail(source_, "the workbook is truncated (a cut record)");
    const uint16_t id = u16(buf_.data() + pos_);
    const uint16_t len = u16(buf_.data() + pos_ + 2);
    if (!have(size_t{4} + len)) fail(source_, "the workbook is truncated (a cut record)");
    r = {id, std::string_view(buf_.data() + pos_ + 4, len)};
    pos_ += 4 + size_t{len};
    return true;
  }
  // The record that next() would return, without taking it.
  bool peekId(uint16_t& id) {
    if (!have(4)) return false;
    id = u16(buf_.data() + pos_);
    return true;
  }

 private:
  // Bytes of the stream not yet taken, held or not.
  uint64_t left() const { return end_ - pos_ + (size_ - read_); }
  // Whether `n` bytes from here are in the stream; they are then held.
  bool have(size_t n) {
    if (end_ - pos_ >= n) return true;
    if (left() < n) return false;
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    const size_t room = std::max(n, chunk_);
    if (buf_.size() < room) {
      budget_.take(room - buf_.size(), "its workbook stream");
      buf_.resize(room);
    }
    const auto more = static_cast<size_t>(std::min<uint64_t>(buf_.size() - end_, size_ - read_));
    if (!gsf_input_read(in_, more, reinterpret_cast<guint8*>(buf_.data() + end_)))
      damaged(source_, "its workbook stream cannot be read");
    end_ += more;
    read_ += more;
    return true;
  }

  GsfInput* in_;
  uint64_t size_, read_;  // the stream's size, and the offset read up to
  size_t chunk_;
  MemoryBudget& budget_;
  std::string_view source_;
  std::string buf_;
  size_t pos_ = 0, end_ = 0;
};

// A record's data followed by that of its CONTINUE records, read as one stream; a
// character array cut by a record boundary resumes with a new option byte. The
// CONTINUE records come from the given parts, or as they are reached from `more`.
class Segments {
 public:
  explicit Segments(std::string_view source, Records* more = nullptr)
      : source_(source), more_(more) {}
  void add(std::string_view data) {
    parts_.push_back(data);
    if (parts_.size() == 1) seg_ = data;
  }

  uint8_t byte() {
    while (pos_ >= seg_.size())
      if (!nextSegment()) damaged(source_, "a string runs past its record");
    return static_cast<uint8_t>(seg_[pos_++]);
  }
  uint16_t u16v() {
    const uint16_t lo = byte();
    return static_cast<uint16_t>(lo | (byte() << 8));
  }
  uint32_t u32v() {
    const uint32_t lo = u16v();
    return lo | (static_cast<uint32_t>(u16v()) << 16);
  }
  void skip(uint64_t n) {
    while (n > 0) {
      while (pos_ >= seg_.size())
        if (!nextSegment()) damaged(source_, "a string runs past its record");
      const size_t take = static_cast<size_t>(std::min<uint64_t>(n, seg_.size() - pos_));
      pos_ += take;
      n -= take;
    }
  }
  bool atEnd() {
    while (pos_ >= seg_.size())
      if (!nextSegment()) return true;
    return false;
  }

  // An XLUnicodeString body after its character count: option byte, optional run
  // and extension counts, the characters, then the skipped runs and extension.
  void string(uint32_t cch, std::string& out) {
    out.clear();
    const uint8_t flags = byte();
    bool wide = flags & 0x01;
    const uint16_t runs = (flags & 0x08) ? u16v() : 0;
    const uint32_t ext = (flags & 0x04) ? u32v() : 0;
    uint32_t pendingHigh = 0;  // a high surrogate waiting for its partner
    while (cch > 0) {
      if (pos_ >= seg_.size()) {
        // The characters go on in the next record, after a new option byte.
        if (!nextSegment()) damaged(source_, "a string runs past its record");
        if (seg_.empty()) continue;
        wide = static_cast<uint8_t>(seg_[pos_++]) & 0x01;
        continue;
      }
      const std::string_view s = seg_;
      if (!wide) {
        const size_t n = std::min<size_t>(cch, s.size() - pos_);
        for (size_t k = 0; k < n; ++k) appendUtf8(out, static_cast<unsigned char>(s[pos_ + k]));
        pos_ += n;
        cch -= static_cast<uint32_t>(n);
      } else {
        const size_t n = std::min<size_t>(cch, (s.size() - pos_) / 2);
        if (n == 0) damaged(source_, "a character cut in half");
        for (size_t k = 0; k < n; ++k) {
          const uint32_t unit = u16(s.data() + pos_ + 2 * k);
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (pendingHigh) appendUtf8(out, 0xFFFD);
            pendingHigh = unit;
            continue;
          }
          if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh) {
            appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
            continue;
          }
          if (pendingHigh) appendUtf8(out, 0xFFFD), pendingHigh = 0;
          appendUtf8(out, unit);
        }
        pos_ += 2 * n;
        cch -= static_cast<uint32_t>(n);
      }
    }
    if (pendingHigh) appendUtf8(out, 0xFFFD);
    skip(uint64_t{runs} * 4 + ext);
  }

 private:
  // Moves to the next part, or to the next record when it is a CONTINUE; false when
  // there is none.
  bool nextSegment() {
    pos_ = 0;
    if (part_ + 1 < parts_.size()) {
      seg_ = parts_[++part_];
      return true;
    }
    uint16_t id;
    Record r;
    if (more_ == nullptr || !more_->peekId(id) || id != kContinue || !more_->next(r)) {
      pos_ = seg_.size();
      return false;
    }
    seg_ = r.data;
    return true;
  }

  std::string_view source_;
  Records* more_;
  std::vector<std::string_view> parts_;
  size_t part_ = 0;
  std::string_view seg_;  // the part being read
  size_t pos_ = 0;
};

// A string within one record: 16-bit count (or 8-bit when `shortCount`), then the body.
std::string recordString(std::string_view data, size_t at, bool shortCount,
                         std::string_view source) {
  Segments seg(source);
  if (at > data.size()) damaged(source, "a string runs past its record");
  seg.add(data.substr(at));
  const uint32_t cch = shortCount ? seg.byte() : seg.u16v();
  std::string out;
  seg.string(cch, out);
  return out;
}

// The text result of a formula: a STRING record and its CONTINUE records. Excel starts
// each continuation with an option byte; Gnumeric continues the bytes as they are, even
// within a character. The sizes tell which: the plain form holds exactly the bytes the
// string needs.
std::string formulaText(const std::vector<std::string_view>& parts, std::string_view source) {
  std::string text;
  if (parts.size() > 1 && parts[0].size() >= 3) {
    std::string joined(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k) joined += parts[k];
    const uint16_t cch = u16(parts[0].data());
    const uint8_t flags = static_cast<uint8_t>(parts[0][2]);
    size_t header = 3, extra = 0;
    if ((flags & 0x08) && joined.size() >= header + 2) {
      extra += size_t{u16(joined.data() + header)} * 4;
      header += 2;
    }
    if ((flags & 0x04) && joined.size() >= header + 4) {
      extra += u32(joined.data() + header);
      header += 4;
    }
    if (joined.size() == header + size_t{cch} * ((flags & 0x01) ? 2 : 1) + extra) {
      Segments seg(source);
      seg.add(joined);
      seg.string(seg.u16v(), text);
      return text;
    }
  }
  Segments seg(source);
  for (std::string_view p : parts) seg.add(p);
  seg.string(seg.u16v(), text);
  return text;
}

struct Globals {
  bool date1904 = false;
  std::vector<std::string> sst;
  std::unordered_map<uint16_t, ExcelNumberKind> customFormats;
  std::vector<uint16_t> xfFormats;
  int64_t firstSheetPos = -1;
  std::vector<ExcelNumberKind> xfKinds;
};

// The shared strings, read as their records come.
void readSst(Records& recs, std::string_view first, Globals& g, MemoryBudget& budget,
             std::string_view source) {
  Segments seg(source, &recs);
  seg.add(first);
  seg.u32v();  // total references, not needed
  const uint32_t unique = seg.u32v();
  // A hostile count reserves no more than the data could hold (3 bytes a string).
  g.sst.reserve(std::min<size_t>(unique, first.size() / 3 + 1));
  std::string text;
  for (uint32_t k = 0; k < unique; ++k) {
    if (seg.atEnd()) break;  // some writers state more than they write
    const uint16_t cch = seg.u16v();
    seg.string(cch, text);
    budget.take(sizeof(std::string) + (text.size() > 15 ? text.size() + 1 : 0),
                "its shared strings");
    g.sst.push_back(text);
  }
}

Globals readGlobals(Records& recs, MemoryBudget& budget, std::string_view source) {
  Record r;
  if (!recs.next(r) || r.id != kBof || r.data.size() < 4) damaged(source, "no workbook header");
  const uint16_t version = u16(r.data.data());
  if (version != 0x0600) {
    fail(source,
         "it is an Excel 5.0/95 or older workbook, which is not read; save it as an "
         "Excel 97-2003 (.xls) or Excel (.xlsx) workbook");
  }
  Globals g;
  while (recs.next(r)) {
    const std::string_view d = r.data;
    switch (r.id) {
      case kEof:
        goto done;
      case kFilePass:
        fail(source,
             "the workbook is password-protected; remove the password in Excel and "
             "open it again");
      case kDateMode:
        if (d.size() >= 2) g.date1904 = u16(d.data()) != 0;
        break;
      case kFormat:
        if (d.size() >= 5) {
          const std::string code = recordString(d, 2, false, source);
          g.customFormats[u16(d.data())] = formatCodeKind(code);
        }
        break;
      case kXf:
        if (d.size() >= 4) g.xfFormats.push_back(u16(d.data() + 2));
        break;
      case kBoundSheet:
        // The first worksheet in tab order (charts and macro sheets are no worksheets).
        if (d.size() >= 6 && g.firstSheetPos < 0 && static_cast<uint8_t>(d[5]) == 0)
          g.firstSheetPos = u32(d.data());
        break;
      case kSst:
        if (d.size() < 8) damaged(source, "a short string table");
        readSst(recs, d, g, budget, source);
        break;
      default:
        break;
    }
  }
done:
  g.xfKinds.reserve(g.xfFormats.size());
  for (uint16_t f : g.xfFormats) {
    const auto it = g.customFormats.find(f);
    g.xfKinds.push_back(it != g.customFormats.end() ? it->second : builtinNumberKind(f));
  }
  return g;
}

void readSheet(Records& recs, const Globals& g, char decSep, SheetCells& cells,
               std::string_view source) {
  Record r;
  if (!recs.next(r) || r.id != kBof) damaged(source, "no sheet header");
  auto kindOf = [&](const char* p) {
    const uint16_t xf = u16(p);
    return xf < g.xfKinds.size() ? g.xfKinds[xf] : ExcelNumberKind::Number;
  };
  auto number = [&](uint32_t col, uint16_t row, const char* xf, double v) {
    cells.add(col, row, excelValueText(v, kindOf(xf), g.date1904, decSep));
  };
  while (recs.next(r)) {
    const std::string_view d = r.data;
    const char* p = d.data();
    switch (r.id) {
      case kEof:
        return;
      case kBof: {
        // An embedded chart's own substream: nothing in it is a cell of this sheet.
        int depth = 1;
        while (depth > 0 && recs.next(r)) {
          if (r.id == kBof) ++depth;
          if (r.id == kEof) --depth;
        }
        if (depth > 0) damaged(source, "the first sheet has no end");
        break;
      }
      case kNumber:
        if (d.size() < 14) damaged(source, "a short number cell");
        number(u16(p + 2), u16(p), p + 4, f64(p + 6));
        break;
      case kRk:
        if (d.size() < 10) damaged(source, "a short number cell");
        number(u16(p + 2), u16(p), p + 4, rkValue(u32(p + 6)));
        break;
      case kMulRk: {
        if (d.size() < 6 || (d.size() - 6) % 6 != 0) damaged(source, "a bad run of numbers");
        const uint16_t row = u16(p), first = u16(p + 2);
        const size_t n = (d.size() - 6) / 6;
        for (size_t k = 0; k < n; ++k)
          // Counted wide: a hostile run past the last column is refused, not wrapped.
          number(static_cast<uint32_t>(first + k), row, p + 4 + 6 * k, rkValue(u32(p + 6 + 6 * k)));
        break;
      }
      case kLabelSst: {
        if (d.size() < 10) damaged(source, "a short text cell");
        const uint32_t k = u32(p + 6);
        if (k >= g.sst.size()) damaged(source, "a text cell names a string that is not there");
        cells.addShared(u16(p + 2), u16(p), k, g.sst[k]);
        break;
      }
      case kLabel:
      case kRString:
        if (d.size() < 9) damaged(source, "a short text cell");
        cells.add(u16(p + 2), u16(p), recordString(d, 6, false, source));
        break;
      case kBoolErr:
        if (d.size() < 8) damaged(source, "a short boolean cell");
        cells.add(u16(p + 2), u16(p),
                  p[7] ? excelErrorText(static_cast<uint8_t>(p[6])) : excelBoolText(p[6] != 0));
        break;
      case kFormula: {
        if (d.size() < 20) damaged(source, "a short formula cell");
        const uint16_t row = u16(p), col = u16(p + 2);
        if (u16(p + 12) != 0xFFFF) {
          number(col, row, p + 4, f64(p + 6));
          break;
        }
        switch (static_cast<uint8_t>(p[6])) {
          case 0: {  // text: the STRING record after the formula's own records holds it
            Record s;
            uint16_t id;
            while (recs.peekId(id) && (id == kShrFmla || id == kArray || id == kTable))
              recs.next(s);
            if (!recs.next(s) || s.id != kString) damaged(source, "a formula lost its text");
            // Held, as the records after them are read in.
            std::vector<std::string> held{std::string(s.data)};
            while (recs.peekId(id) && id == kContinue) {
              recs.next(s);
              held.emplace_back(s.data);
            }
            cells.add(col, row, formulaText({held.begin(), held.end()}, source));
            break;
          }
          case 1:
            cells.add(col, row, excelBoolText(p[8] != 0));
            break;
          case 2:
            cells.add(col, row, excelErrorText(static_cast<uint8_t>(p[8])));
            break;
          case 3:
            cells.add(col, row, "");
            break;
          default:
            break;
        }
        break;
      }
      default:
        break;
    }
  }
  damaged(source, "the first sheet has no end");
}

void ensureGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // A damaged file makes the compound-file code log its failed checks; the failure
    // itself comes back as an error, which we report.
    g_log_set_handler(
        "libgsf:msole", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

template <class T>
struct GUnref {
  T* p;
  ~GUnref() {
    if (p) g_object_unref(p);
  }
};

bool sameName(const char* a, const char* b) { return a && g_ascii_strcasecmp(a, b) == 0; }

}  // namespace

DataTable readXls(const WorkbookInput& from, char decSep, std::string_view source,
                  const ExcelLimits& limits) {
  ensureGsf();
  const std::string fileName(source);
  GUnref<GsfInput> input{
      from.fd >= 0 ? gsf_input_stdio_new_FILE(fileName.c_str(), from.openStream(source), FALSE)
                   : gsf_input_memory_new(reinterpret_cast<const guint8*>(from.bytes.data()),
                                          static_cast<gsf_off_t>(from.bytes.size()), FALSE)};
  if (!input.p) damaged(source, "it cannot be opened");
  GError* err = nullptr;
  GUnref<GsfInfile> ole{gsf_infile_msole_new(input.p, &err)};
  if (!ole.p) {
    const std::string why = err && err->message ? err->message : "no compound file";
    if (err) g_error_free(err);
    fail(source, "the workbook is damaged or truncated (" + why + ")");
  }
  GsfInput* book = nullptr;
  const int n = gsf_infile_num_children(ole.p);
  bool encrypted = false, oldBook = false;
  for (int k = 0; k < n; ++k) {
    const char* name = gsf_infile_name_by_index(ole.p, k);
    if (sameName(name, "Workbook")) {
      if (book) g_object_unref(book);
      book = gsf_infile_child_by_index(ole.p, k);
    } else if (sameName(name, "EncryptedPackage") || sameName(name, "EncryptionInfo")) {
      encrypted = true;
    } else if (sameName(name, "Book")) {
      oldBook = true;
    }
  }
  GUnref<GsfInput> bookRef{book};
  if (encrypted) {
    fail(source,
         "the workbook is password-protected (an encrypted package, not a plain .xlsx); "
         "remove the password in Excel and open it again");
  }
  if (!book) {
    if (oldBook) {
      fail(source,
           "it is an Excel 5.0/95 workbook, which is not read; save it as an Excel "
           "97-2003 (.xls) or Excel (.xlsx) workbook");
    }
    fail(source, "it is not an Excel workbook (the compound file holds no workbook stream)");
  }
  const gsf_off_t size = gsf_input_size(book);
  // A stream cannot be larger than the file that holds it; a directory that says so lies.
  if (size < 0 || static_cast<uint64_t>(size) > from.size())
    damaged(source, "its workbook stream is larger than the file");
  // The stream is read a chunk at a time, as its records are parsed: never whole.
  const auto streamSize = static_cast<uint64_t>(size);
  MemoryBudget budget(limits.maxMemoryBytes, source);
  Globals g;
  {
    Records recs(book, streamSize, 0, limits.chunkBytes, budget, source);
    g = readGlobals(recs, budget, source);
  }
  SheetCells cells(source, budget);
  if (g.firstSheetPos < 0) return cells.take();  // a workbook of chart sheets only
  if (static_cast<uint64_t>(g.firstSheetPos) >= streamSize)
    damaged(source, "the first sheet lies past the end of the file");
  Records recs(book, streamSize, static_cast<uint64_t>(g.firstSheetPos), limits.chunkBytes, budget,
               source);
  readSheet(recs, g, decSep, cells, source);
  return cells.take();
}

}  // namespace kaldren::excel
