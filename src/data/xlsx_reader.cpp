// The Office Open XML (.xlsx) reader: libzip opens the package from memory, pugixml
// parses its parts. The first sheet is the first one of the workbook's own list (the
// tab order), found through the package's relationships, whatever the order of the
// files in the archive.
#include <zip.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <vector>

#include "data/excel_cell_text.h"
#include "data/excel_sheet.h"

namespace kaldren::excel {

namespace {

// Marked noreturn because callers carry on as if the failed check had passed: read() uses index
// right after its test. It therefore relies on fail() not returning.
[[noreturn]] void damaged(std::string_view source, const std::string& what) {
  fail(source, "the workbook is damaged (" + what + ")");
}

// Element and attribute names without their namespace prefix ("x:row" is "row").
std::string_view local(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}
bool is(const pugi::xml_node& n, std::string_view name) { return local(n.name()) == name; }

// Looks at direct children only and returns the first match. With none it returns a null node,
// which pugixml accepts in further calls, so child(child(root, "sheets"), "sheet") needs no check
// in between.
pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && is(c, name)) return c;
  return {};
}

// Matching without the prefix is what lets "r:id" be found as "id", while "sheetId" stays a
// different name. A null attribute reads as "" or as the default given to as_int() and as_uint().
pugi::xml_attribute attr(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (local(a.name()) == name) return a;
  return {};
}

// The text of an element's character data, however pugixml split it.
void appendText(const pugi::xml_node& n, std::string& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Excel writes characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_).
void unescapeXstring(std::string& s) {
  if (s.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // The test on i + 6 guarantees that the four digits and the closing underscore exist before
    // they are read.
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      uint32_t cp = 0;
      bool ok = true;
      for (size_t k = 2; k < 6; ++k) {
        const int h = hexValue(s[i + k]);
        // A character that is no hex digit clears ok and counts as 0, so the -1 from hexValue()
        // never reaches the unsigned sum.
        ok = ok && h >= 0;
        cp = cp * 16 + static_cast<uint32_t>(h < 0 ? 0 : h);
      }
      if (ok) {
        // Decoded output is not scanned again: "_x005F_x000A_" gives "_" for its first seven
        // characters, then "x000A_" is copied as it stands, leaving the literal "_x000A_". The
        // step of 6 plus the loop's own ++i passes all seven characters.
        appendUtf8(out, cp);
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  s.swap(out);
}

// A rich or plain string item (<si> or <is>): its <t>, or the <t> of each run;
// phonetic guides (<rPh>) are not part of the text.
std::string itemText(const pugi::xml_node& item) {
  std::string out;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (is(c, "t")) {
      appendText(c, out);
    } else if (is(c, "r")) {
      if (pugi::xml_node t = child(c, "t")) appendText(t, out);
    }
  }
  unescapeXstring(out);
  return out;
}

// pugixml allocates through these. While a workbook is read on this thread its parsed
// parts count against that workbook's budget, and an allocation past it fails the
// parse; each block remembers the budget it was counted in, for its release.
thread_local MemoryBudget* xmlBudget = nullptr;
// Set when the budget, not malloc, refused an allocation. parse() needs it because pugixml reports
// both cases with the same status.
thread_local bool xmlOverBudget = false;

// Stored in front of each block handed to pugixml. bytes includes the head itself, and budget is
// null for a block allocated while no workbook was being read.
struct XmlBlockHead {
  MemoryBudget* budget;
  size_t bytes;
};
// The head takes a full maximum alignment unit, so the address after it is aligned as strictly as
// the one malloc returned.
constexpr size_t kHead = alignof(std::max_align_t);
static_assert(sizeof(XmlBlockHead) <= kHead);

// The budget is charged before malloc, so a refused request never touches the heap. With a 16-byte
// kHead, a request for 100 bytes counts as 116.
void* xmlAllocate(size_t n) {
  MemoryBudget* budget = xmlBudget;
  const size_t bytes = n + kHead;
  if (budget && !budget->tryTake(bytes)) {
    xmlOverBudget = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) {
    // No block exists whose release could return this charge later, so it goes back at once.
    if (budget) budget->giveBack(bytes);
    return nullptr;
  }
  *reinterpret_cast<XmlBlockHead*>(block) = {budget, bytes};
  return block + kHead;
}

// Uses the budget in the head, not xmlBudget, which may be null or belong to another workbook by
// now. That budget must outlive its blocks; the head is copied out before free() ends the block.
void xmlRelease(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHead;
  const XmlBlockHead head = *reinterpret_cast<XmlBlockHead*>(block);
  if (head.budget) head.budget->giveBack(head.bytes);
  std::free(block);
}

// Counts the parsing of one workbook against `budget`.
struct XmlBudgetScope {
  // pugixml's allocation hooks are process-wide, so they are installed once, while the budget
  // pointer is per thread: two threads can read workbooks at the same time, each against its own
  // budget.
  explicit XmlBudgetScope(MemoryBudget& budget) {
    static std::once_flag once;
    std::call_once(once, [] { pugi::set_memory_management_functions(xmlAllocate, xmlRelease); });
    xmlBudget = &budget;
    xmlOverBudget = false;
  }
  // Clears the pointer and does not restore an earlier one, so two scopes must not be nested on
  // one thread.
  ~XmlBudgetScope() { xmlBudget = nullptr; }
  XmlBudgetScope(const XmlBudgetScope&) = delete;
  XmlBudgetScope& operator=(const XmlBudgetScope&) = delete;
};

struct ZipCloser {
  // zip_discard() closes without writing anything back, which suits an archive opened read-only.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Keeps two separate limits. budget_ is the total that may still be inflated and only shrinks;
// memory_ counts what is held at the moment and gets a part's bytes back when its Xml is
// destroyed. The archive reads straight from the caller's bytes, which must outlive the package,
// as must the text behind source_.
class Package {
 public:
  Package(std::string_view bytes, std::string_view source, const ExcelLimits& limits,
          MemoryBudget& memory)
      : source_(source), budget_(limits.maxInflatedBytes), memory_(memory) {
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer, which stays the caller's; libzip makes no copy of
    // it.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (!src) damaged(source_, zip_error_strerror(&ze));
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!z) {
      // The archive takes over the source only when opening succeeds, so on failure it is freed
      // here. The message is copied to a string because zip_error_fini() may free the text it came
      // from.
      zip_source_free(src);
      const std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      fail(source_, "the workbook is damaged or truncated (" + why + ")");
    }
    zip_.reset(z);
  }

  MemoryBudget& memory() { return memory_; }

  // Looks names up without regard to case, exactly as read() does, so a name found here is found
  // there too.
  bool has(const std::string& name) const {
    return zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
  }

  // The part's bytes, refused when it would take the total past the budget: the
  // stated size is checked before inflating, and inflating stops at that size.
  std::string read(const std::string& name) {
    const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) damaged(source_, "the part " + name + " is missing");
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in valid which fields it filled in; without the size flag, size must not be
    // used for the checks and the allocation below.
    if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      damaged(source_, "the part " + name + " has no size");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      fail(source_,
           "the workbook is password-protected; remove the password in Excel and "
           "open it again");
    }
    // With a limit of 100 bytes, a part of 60 leaves 40, and a following part of 50 is refused
    // here before a byte of it is inflated.
    if (st.size > budget_) {
      fail(source_, "its part " + name + " would inflate to " + std::to_string(st.size) +
                        " bytes, more than the " + std::to_string(budget_) + " bytes left of the " +
                        "limit a workbook may take");
    }
    // The part's bytes count against the workbook's memory until its Xml goes.
    memory_.take(static_cast<size_t>(st.size), "its part " + name);
    std::unique_ptr<zip_file_t, ZipFileCloser> f(
        zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!f) damaged(source_, "the part " + name + " cannot be opened: " + zip_strerror(zip_.get()));
    std::string out(static_cast<size_t>(st.size), '\0');
    size_t got = 0;
    // One zip_fread() may deliver less than asked, so reading goes on until the buffer is full or
    // the data ends.
    while (got < out.size()) {
      const zip_int64_t n = zip_fread(f.get(), out.data() + got, out.size() - got);
      if (n < 0) damaged(source_, "the part " + name + ": " + zip_file_strerror(f.get()));
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    char extra;
    // Asking for one more byte finds a part longer than stated. A read error at this point returns
    // -1, which is not 0 either, and is refused as well.
    if (got != out.size() || zip_fread(f.get(), &extra, 1) != 0)
      damaged(source_, "the part " + name + " is not the size its directory states");
    budget_ -= st.size;
    return out;
  }

 private:
  std::string_view source_;
  std::unique_ptr<zip_t, ZipCloser> zip_;
  uint64_t budget_;
  MemoryBudget& memory_;
};

// A parsed part; the document refers into the buffer, so both live together. The
// buffer counts against the workbook's memory while it lives.
struct Xml {
  // Members are destroyed in reverse order, so doc goes before the buffer its nodes point into;
  // keep buffer declared first. counted stays null until parse() has read a part, so an unused Xml
  // gives nothing back.
  std::string buffer;
  pugi::xml_document doc;
  MemoryBudget* counted = nullptr;
  ~Xml() {
    if (counted) counted->giveBack(buffer.size());
  }
};

void parse(Package& pkg, const std::string& name, Xml& xml, std::string_view source,
           unsigned flags = pugi::parse_default) {
  xml.buffer = pkg.read(name);
  xml.counted = &pkg.memory();
  // Parsing in place writes into the buffer and leaves names and values there instead of copying
  // them, so the buffer must not be changed or resized afterwards.
  const pugi::xml_parse_result res =
      xml.doc.load_buffer_inplace(xml.buffer.data(), xml.buffer.size(), flags);
  // An allocation refused by the budget is reported as an exceeded limit and not as bad XML.
  if (!res && res.status == pugi::status_out_of_memory && xmlOverBudget)
    pkg.memory().exceeded("its part " + name);
  if (!res) damaged(source, "the part " + name + " is not well-formed XML: " + res.description());
}

// A relationship target resolved against the folder of the part that names it.
std::string resolve(const std::string& base, std::string target) {
  // A leading slash means the package root, and archive names carry no such slash. Otherwise
  // "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  const size_t slash = base.rfind('/');
  std::string path = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
  while (target.rfind("../", 0) == 0) {
    target.erase(0, 3);
    // Dropping the trailing slash first makes rfind() stop at the parent's: "xl/worksheets/"
    // becomes "xl/worksheets", then "xl/". At the root the path stays empty, so surplus "../"
    // steps have no effect.
    if (!path.empty()) path.pop_back();
    const size_t up = path.rfind('/');
    path = up == std::string::npos ? std::string() : path.substr(0, up + 1);
  }
  if (target.rfind("./", 0) == 0) target.erase(0, 2);
  return path + target;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels",
// the relationships of the package itself.
std::string relsOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct Relationship {
  std::string id, type, target;
};

// A part without a relationships file has none, which is no error. External targets are dropped
// because they name nothing inside the archive, and the others are resolved against the part, not
// against its .rels file.
std::vector<Relationship> readRels(Package& pkg, const std::string& part, std::string_view source) {
  std::vector<Relationship> out;
  const std::string name = relsOf(part);
  if (!pkg.has(name)) return out;
  Xml xml;
  parse(pkg, name, xml, source);
  for (pugi::xml_node r = child(xml.doc.document_element(), "Relationship"); r;
       r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !is(r, "Relationship")) continue;
    if (std::string_view(attr(r, "TargetMode").value()) == "External") continue;
    out.push_back(
        {attr(r, "Id").value(), attr(r, "Type").value(), resolve(part, attr(r, "Target").value())});
  }
  return out;
}

// Compares only the end of the type, since the transitional and strict forms of the format use
// different URIs with the same last segment. The first match wins, and the pointer is valid only
// as long as rels is unchanged.
const Relationship* byType(const std::vector<Relationship>& rels, std::string_view tail) {
  for (const Relationship& r : rels)
    if (endsWith(r.type, tail)) return &r;
  return nullptr;
}

// The result is indexed by position in cellXfs, which is what a cell's "s" attribute holds, so
// each xf must add exactly one entry, whatever its format.
std::vector<ExcelNumberKind> readStyles(Package& pkg, const std::string& name,
                                        std::string_view source) {
  std::vector<ExcelNumberKind> kinds;
  Xml xml;
  parse(pkg, name, xml, source);
  const pugi::xml_node sheet = xml.doc.document_element();
  std::vector<std::pair<int, ExcelNumberKind>> custom;
  if (pugi::xml_node fmts = child(sheet, "numFmts")) {
    for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
      if (f.type() == pugi::node_element && is(f, "numFmt"))
        custom.emplace_back(attr(f, "numFmtId").as_int(-1),
                            formatCodeKind(attr(f, "formatCode").value()));
  }
  if (pugi::xml_node xfs = child(sheet, "cellXfs")) {
    for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling()) {
      if (x.type() != pugi::node_element || !is(x, "xf")) continue;
      const int id = attr(x, "numFmtId").as_int(0);
      // A format the workbook defines itself overrides the built-in kind of the same id; of
      // several with one id, the last wins.
      ExcelNumberKind kind = builtinNumberKind(id);
      for (const auto& [cid, ckind] : custom)
        if (cid == id) kind = ckind;
      kinds.push_back(kind);
    }
  }
  return kinds;
}

std::vector<std::string> readSharedStrings(Package& pkg, const std::string& name,
                                           std::string_view source) {
  std::vector<std::string> out;
  Xml xml;
  // A string of blanks alone in its <t> is kept.
  parse(pkg, name, xml, source, pugi::parse_default | pugi::parse_ws_pcdata_single);
  for (pugi::xml_node si = xml.doc.document_element().first_child(); si; si = si.next_sibling())
    if (si.type() == pugi::node_element && is(si, "si")) {
      // Empty items are kept as well: cells name a string by its position, so skipping one would
      // shift all later texts.
      std::string text = itemText(si);
      // The string and its slot (twice, for the list's growth).
      pkg.memory().take(2 * sizeof(std::string) + (text.size() > 15 ? text.size() + 1 : 0),
                        "its shared strings");
      out.push_back(std::move(text));
    }
  return out;
}

// "BC12" -> column 55 and row 12 (both from 1); false when it is no cell reference.
bool parseReference(const char* ref, uint32_t& col, uint32_t& row) {
  // col and row are written only on success. "$A$1" fails for lack of a leading letter, "A1:B2"
  // for the characters after the row, and "A0" because rows start at 1.
  uint64_t c = 0, r = 0;
  const char* p = ref;
  for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
    // Letters form a base-26 number with digits 1 to 26 and no zero; | 0x20 folds them to lower
    // case. For "BC", B gives 2 and C gives 2 * 26 + 3 = 55.
    c = c * 26 + static_cast<uint64_t>((*p | 0x20) - 'a' + 1);
    // Checked after every letter, so the sum cannot overflow however long the reference is, and
    // the result fits 32 bits.
    if (c > 0xFFFFFF) return false;
  }
  if (p == ref || *p < '0' || *p > '9') return false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    r = r * 10 + static_cast<uint64_t>(*p - '0');
    if (r > 0xFFFFFFF) return false;
  }
  if (*p != '\0' || r == 0) return false;
  col = static_cast<uint32_t>(c);
  row = static_cast<uint32_t>(r);
  return true;
}

// An ISO 8601 value of a "d" cell in the table's date form.
std::string isoDateText(std::string_view v) {
  // The first 19 characters hold date and time to the second; fractions and a zone suffix are cut.
  // "2024-05-01T00:00:00Z" becomes "2024-05-01 00:00:00", and as the time is midnight,
  // "2024-05-01".
  std::string out(v.substr(0, std::min<size_t>(v.size(), 19)));
  if (out.size() > 10 && out[10] == 'T') out[10] = ' ';
  if (out.size() == 19 && out.compare(10, 9, " 00:00:00") == 0) out.resize(10);
  return out;
}

void readSheet(Package& pkg, const std::string& name, const std::vector<std::string>& sst,
               const std::vector<ExcelNumberKind>& kinds, bool date1904, char decSep,
               SheetCells& cells, std::string_view source) {
  Xml xml;
  parse(pkg, name, xml, source, pugi::parse_default | pugi::parse_ws_pcdata_single);
  const pugi::xml_node data = child(xml.doc.document_element(), "sheetData");
  uint32_t rowNo = 0;  // 1-based number of the row being read
  std::string text;
  for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element || !is(row, "row")) continue;
    const pugi::xml_attribute rAttr = attr(row, "r");
    // A row without a number follows the one before it. A number that is 0 or unreadable comes out
    // as 0 and is refused below.
    rowNo = rAttr ? rAttr.as_uint(0) : rowNo + 1;
    if (rowNo == 0) damaged(source, "a row without a valid number");
    uint32_t colNo = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !is(c, "c")) continue;
      const pugi::xml_attribute ref = attr(c, "r");
      // A cell's own reference overrides the row's number for that cell alone. It also moves
      // colNo, so a cell without a reference after "C5" lands in column 4.
      uint32_t cellRow = rowNo;
      if (ref) {
        if (!parseReference(ref.value(), colNo, cellRow))
          damaged(source, std::string("a bad cell reference '") + ref.value() + "'");
      } else {
        ++colNo;
      }
      const std::string_view type = attr(c, "t").value();
      const pugi::xml_node v = child(c, "v");
      text.clear();
      if (type == "inlineStr") {
        // This local hides the function is() for the rest of the block.
        const pugi::xml_node is = child(c, "is");
        if (!is) continue;
        text = itemText(is);
      } else {
        if (!v) continue;  // a cell with a style (or a formula) but no value
        appendText(v, text);
        if (type == "s") {
          size_t k = 0;
          // The whole text must be an index into sst: "7" needs at least eight strings. A workbook
          // without a shared strings part has an empty list, so any such cell is refused.
          const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), k);
          if (ec != std::errc() || end != text.data() + text.size() || k >= sst.size())
            damaged(source, "a text cell names a string that is not there");
          cells.addShared(colNo - 1, cellRow - 1, k, sst[k]);
          continue;
        }
        if (type == "b") {
          text = excelBoolText(text == "1" || text == "true");
        } else if (type == "str" || type == "e") {
          // Shared and inline strings had their escapes decoded in itemText(); formula texts and
          // error codes come directly from <v> and need it here.
          unescapeXstring(text);
        } else if (type == "d") {
          text = isoDateText(text);
        } else {
          // from_chars() skips no leading blanks, and the check below demands that it consume
          // everything, so surrounding white space is trimmed first. It ignores the locale, so the
          // stored decimal point is read alike everywhere.
          const char* b = text.data();
          const char* e = b + text.size();
          while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
          while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\n' || e[-1] == '\r')) --e;
          if (b == e) continue;  // an empty <v/>: no value
          double value = 0;
          const auto [end, ec] = std::from_chars(b, e, value);
          if (ec != std::errc() || end != e) damaged(source, "a number cell holds '" + text + "'");
          // No style means entry 0. An index past the list, or a workbook without styles, falls
          // back to a plain number.
          const uint32_t style = attr(c, "s").as_uint(0);
          const ExcelNumberKind kind =
              style < kinds.size() ? kinds[style] : ExcelNumberKind::Number;
          text = excelValueText(value, kind, date1904, decSep);
        }
      }
      // Both numbers are at least 1 here, by parseReference(), the row check or ++colNo, so the
      // change to counting from 0 cannot wrap.
      cells.add(colNo - 1, cellRow - 1, text);
    }
  }
}

}  // namespace

DataTable readXlsx(std::string_view bytes, char decSep, std::string_view source,
                   const ExcelLimits& limits) {
  // Declared first so that it is destroyed last: the parsed documents, the package and the cells
  // below all refer to it. The scope follows before any XML is parsed, so that all parsing is
  // counted.
  MemoryBudget memory(limits.maxMemoryBytes, source);
  XmlBudgetScope counting(memory);
  Package pkg(bytes, source, limits, memory);
  // The usual location, used when the package's relationships name no main document.
  std::string workbook = "xl/workbook.xml";
  const std::vector<Relationship> packageRels = readRels(pkg, "", source);
  if (const Relationship* doc = byType(packageRels, "/officeDocument")) workbook = doc->target;
  if (!pkg.has(workbook)) {
    if (endsWith(workbook, ".bin"))
      fail(source,
           "it is an Excel binary workbook (.xlsb), which is not read; save it as an "
           "Excel (.xlsx) workbook");
    fail(source, "it is not an Excel workbook (the package has no workbook part)");
  }
  Xml wb;
  parse(pkg, workbook, wb, source);
  const pugi::xml_node root = wb.doc.document_element();
  const pugi::xml_node pr = child(root, "workbookPr");
  // An absent workbookPr or attribute reads as "", which means the 1900 date system.
  const std::string_view d1904 = attr(pr, "date1904").value();
  const bool date1904 = d1904 == "1" || d1904 == "true";

  const std::vector<Relationship> rels = readRels(pkg, workbook, source);
  // The first worksheet in the workbook's order; chart sheets are no worksheets.
  std::string sheetPart;
  // Stops at the first sheet whose id leads to a worksheet. If the first entry points to a chart
  // sheet and the second to a worksheet, the first leaves sheetPart empty and the second sets it.
  for (pugi::xml_node s = child(child(root, "sheets"), "sheet"); s && sheetPart.empty();
       s = s.next_sibling()) {
    if (s.type() != pugi::node_element || !is(s, "sheet")) continue;
    const std::string_view id = attr(s, "id").value();
    for (const Relationship& r : rels)
      if (r.id == id && endsWith(r.type, "/worksheet")) sheetPart = r.target;
  }
  SheetCells cells(source, memory);
  // A workbook without any worksheet yields a table built from no cells, not an error.
  if (sheetPart.empty()) return cells.take();

  // Strings and styles are both optional, but must be loaded before readSheet(), which looks cells
  // up in them by position.
  std::vector<std::string> sst;
  if (const Relationship* r = byType(rels, "/sharedStrings"); r && pkg.has(r->target))
    sst = readSharedStrings(pkg, r->target, source);
  std::vector<ExcelNumberKind> kinds;
  if (const Relationship* r = byType(rels, "/styles"); r && pkg.has(r->target))
    kinds = readStyles(pkg, r->target, source);
  readSheet(pkg, sheetPart, sst, kinds, date1904, decSep, cells, source);
  return cells.take();
}

}  // namespace kaldren::excel
