// The Office Open XML (.xlsx) reader: libzip opens the package, from memory or from
// the file; the first sheet and the shared strings are scanned as they inflate by a
// scanner of our own, pugixml parses the other parts (and the markup the scanner leaves
// to it). The first sheet is the first one of the workbook's own list (the
// tab order), found through the package's relationships, whatever the order of the
// files in the archive.
#include <locale.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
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

bool xmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A text without the XML white space around it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && xmlBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && xmlBlank(s.back())) s.remove_suffix(1);
  return s;
}

// An unsigned decimal number (an index, a row, a style, a format id): digits only,
// white space around them allowed; `fallback` for anything else.
uint64_t unsignedValue(std::string_view text, uint64_t fallback) {
  const std::string_view t = trimmed(text);
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size() ? v : fallback;
}

// The UTF-16 unit of an _xHHHH_ escape at s[i], or -1 when there is none.
long escapedUnit(const std::string& s, size_t i) {
  if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
  long unit = 0;
  for (size_t k = 2; k < 6; ++k) {
    const int h = hexValue(s[i + k]);
    if (h < 0) return -1;
    unit = unit * 16 + h;
  }
  return unit;
}

// Excel writes characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_).
// The escapes are UTF-16 units: a character past the first plane is a pair of them.
void unescapeXstring(std::string& s) {
  if (s.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const long unit = escapedUnit(s, i);
    if (unit < 0) {
      out += s[i];
      continue;
    }
    i += 6;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long low = escapedUnit(s, i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, static_cast<uint32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        i += 7;
        continue;
      }
    }
    appendUtf8(out, static_cast<uint32_t>(unit));
  }
  s.swap(out);
}

// A rich or plain string item (<si> or <is>): its <t>, or the <t> of each run;
// phonetic guides (<rPh>) are not part of the text.
std::string itemText(const pugi::xml_node& item, bool unescaped = true) {
  std::string out;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (is(c, "t")) {
      appendText(c, out);
    } else if (is(c, "r")) {
      if (pugi::xml_node t = child(c, "t")) appendText(t, out);
    }
  }
  if (unescaped) unescapeXstring(out);
  return out;
}

// pugixml allocates through these. While a workbook is read on this thread its parsed
// parts count against that workbook's budget, and an allocation past it fails the
// parse; each block remembers the budget it was counted in, for its release. This file
// is part of a module the program loads when it first reads a workbook: the two are kept
// in the static thread storage (initial-exec), which a module of a few bytes of it may
// use, and not in the thread storage allocated at the first access from each thread,
// which the leak checker of our sanitized builds misreads.
[[gnu::tls_model("initial-exec")]] thread_local MemoryBudget* xmlBudget = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool xmlOverBudget = false;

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

class Package {
 public:
  Package(const WorkbookInput& input, std::string_view source, const ExcelLimits& limits,
          MemoryBudget& memory)
      : source_(source),
        budget_(limits.maxInflatedBytes),
        chunk_(std::max<size_t>(limits.chunkBytes, 2)),
        memory_(memory) {
    zip_error_t ze;
    zip_error_init(&ze);
    // A file is read where its parts are, as they inflate: it is never held whole.
    zip_source_t* src = nullptr;
    if (input.fd >= 0) {
      FILE* f = input.openStream(source);
      src = zip_source_filep_create(f, 0, -1, &ze);
      if (!src) std::fclose(f);
    } else {
      src = zip_source_buffer_create(input.bytes.data(), input.bytes.size(), 0, &ze);
    }
    if (!src) damaged(source_, zip_error_strerror(&ze));
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!z) {
      zip_source_free(src);
      const std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      fail(source_, "the workbook is damaged or truncated (" + why + ")");
    }
    zip_.reset(z);
  }

  MemoryBudget& memory() { return memory_; }
  // Counts a part that is read as a stream but whose text is held, as read() counts
  // it: refused when its stated size would take the total past the budget. Its size,
  // for uncountHeld.
  uint64_t countHeld(const std::string& name) {
    const uint64_t size = open(name, true).size;
    budget_ -= size;
    return size;
  }
  void uncountHeld(uint64_t bytes) { budget_ += bytes; }
  // How much of a part read as a stream is taken at a time.
  size_t chunkBytes() const { return chunk_; }

  // Looks names up without regard to case, exactly as read() does, so a name found here is found
  // there too.
  bool has(const std::string& name) const {
    return zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE) >= 0;
  }

  // A part opened for reading, with the size its directory states; one to be held
  // whole (`whole`) is first checked against the budget.
  struct Member {
    std::unique_ptr<zip_file_t, ZipFileCloser> file;
    uint64_t size = 0;
  };
  Member open(const std::string& name, bool whole) {
    const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) damaged(source_, "the part " + name + " is missing");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      damaged(source_, "the part " + name + " has no size");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      fail(source_,
           "the workbook is password-protected; remove the password in Excel and "
           "open it again");
    }
    Member m;
    m.size = st.size;
    if (whole) checkHeld(name, st.size);
    m.file.reset(zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!m.file)
      damaged(source_, "the part " + name + " cannot be opened: " + zip_strerror(zip_.get()));
    return m;
  }

  // Refuses `bytes` more of a part held whole when they would take the total past the
  // budget: a part read as a stream counts only what it holds at once.
  void checkHeld(const std::string& name, uint64_t bytes) const {
    if (bytes > budget_) {
      fail(source_, "its part " + name + " would inflate to " + std::to_string(bytes) +
                        " bytes, more than the " + std::to_string(budget_) + " bytes left of the " +
                        "limit a workbook may take");
    }
  }
  // Up to `n` more inflated bytes of the member; 0 at its end.
  size_t readSome(Member& m, const std::string& name, char* out, size_t n) {
    const zip_int64_t got = zip_fread(m.file.get(), out, n);
    if (got < 0) damaged(source_, "the part " + name + ": " + zip_file_strerror(m.file.get()));
    return static_cast<size_t>(got);
  }
  [[noreturn]] void wrongSize(const std::string& name) const {
    damaged(source_, "the part " + name + " is not the size its directory states");
  }

  // The part's bytes, refused when it would take the total past the budget: the
  // stated size is checked before inflating, and inflating stops at that size.
  std::string read(const std::string& name) {
    Member m = open(name, true);
    // The part's bytes count against the workbook's memory until its Xml goes.
    memory_.take(static_cast<size_t>(m.size), "its part " + name);
    std::string out(static_cast<size_t>(m.size), '\0');
    size_t got = 0;
    while (got < out.size()) {
      const size_t n = readSome(m, name, out.data() + got, out.size() - got);
      if (n == 0) break;
      got += n;
    }
    char extra;
    if (got != out.size() || readSome(m, name, &extra, 1) != 0) wrongSize(name);
    budget_ -= m.size;
    return out;
  }

 private:
  std::string_view source_;
  std::unique_ptr<zip_t, ZipCloser> zip_;
  uint64_t budget_;
  size_t chunk_;
  MemoryBudget& memory_;
};

// A parsed part; the document refers into the buffer, so both live together. The
// buffer counts against the workbook's memory while it lives.
struct Xml {
  std::string buffer;
  pugi::xml_document doc;
  MemoryBudget* counted = nullptr;
  // Its bytes are the text they declare: pugixml takes a part in UTF-8 (any part but
  // one in UTF-16 or declared Latin-1) as it is, without checking it.
  bool wellEncoded = true;
  ~Xml() {
    if (counted) counted->giveBack(buffer.size());
  }
};

std::string notUtf8(const std::string& what) { return what + " holds text that is not UTF-8"; }

// Where a part's bytes are not the UTF-8 it declares, the part is damaged. The sheet
// and the shared strings name the cell instead (`byCell`): they are checked as their
// cells are read.
void parse(Package& pkg, const std::string& name, Xml& xml, std::string_view source,
           unsigned flags = pugi::parse_default, bool byCell = false) {
  xml.buffer = pkg.read(name);
  xml.counted = &pkg.memory();
  const bool utf8 = isValidUtf8(xml.buffer);
  const pugi::xml_parse_result res =
      xml.doc.load_buffer_inplace(xml.buffer.data(), xml.buffer.size(), flags);
  if (!res && res.status == pugi::status_out_of_memory && xmlOverBudget)
    pkg.memory().exceeded("its part " + name);
  if (!res) damaged(source, "the part " + name + " is not well-formed XML: " + res.description());
  xml.wellEncoded = utf8 || res.encoding != pugi::encoding_utf8;
  if (!xml.wellEncoded && !byCell) damaged(source, notUtf8("the part " + name));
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

std::vector<ExcelNumberKind> readStyles(Package& pkg, const std::string& name,
                                        std::string_view source) {
  std::vector<ExcelNumberKind> kinds;
  Xml xml;
  parse(pkg, name, xml, source);
  const pugi::xml_node sheet = xml.doc.document_element();
  std::vector<std::pair<uint64_t, ExcelNumberKind>> custom;
  if (pugi::xml_node fmts = child(sheet, "numFmts")) {
    for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
      if (f.type() == pugi::node_element && is(f, "numFmt"))
        custom.emplace_back(unsignedValue(attr(f, "numFmtId").value(), ~uint64_t{0}),
                            formatCodeKind(attr(f, "formatCode").value()));
  }
  if (pugi::xml_node xfs = child(sheet, "cellXfs")) {
    for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling()) {
      if (x.type() != pugi::node_element || !is(x, "xf")) continue;
      const uint64_t id = unsignedValue(attr(x, "numFmtId").value(), 0);
      ExcelNumberKind kind =
          id < 1000 ? builtinNumberKind(static_cast<int>(id)) : ExcelNumberKind::Number;
      for (const auto& [cid, ckind] : custom)
        if (cid == id) kind = ckind;
      kinds.push_back(kind);
    }
  }
  return kinds;
}

// The shared strings, and the ones that are not UTF-8 (by their bytes, or a character
// reference to no character), for the cells that name them to be refused.
struct SharedStrings {
  std::vector<std::string> items;
  std::vector<size_t> notUtf8;  // ascending
  std::string part;
  bool damaged(size_t k) const {
    return !notUtf8.empty() && std::binary_search(notUtf8.begin(), notUtf8.end(), k);
  }
};

// The shared strings parsed whole by pugixml: for the parts the streaming reader leaves
// to it.
SharedStrings readSharedStringsWhole(Package& pkg, const std::string& name,
                                     std::string_view source) {
  SharedStrings out;
  out.part = name;
  Xml xml;
  // Blanks in a <t> are text, also beside a CDATA section.
  parse(pkg, name, xml, source, pugi::parse_default | pugi::parse_ws_pcdata, true);
  for (pugi::xml_node si = xml.doc.document_element().first_child(); si; si = si.next_sibling())
    if (si.type() == pugi::node_element && is(si, "si")) {
      std::string text = itemText(si);
      if (!isValidUtf8(text)) out.notUtf8.push_back(out.items.size());
      // The string and its slot (twice, for the list's growth).
      pkg.memory().take(2 * sizeof(std::string) + (text.size() > 15 ? text.size() + 1 : 0),
                        "its shared strings");
      out.items.push_back(std::move(text));
    }
  // Bytes that are not UTF-8 outside every string's text.
  if (!xml.wellEncoded && out.notUtf8.empty()) damaged(source, notUtf8("the part " + name));
  return out;
}

// "BC12" -> column 55 and row 12 (both from 1); false when it is no cell reference.
// The reference ends at the view's end or at a NUL, as a C string would.
bool parseReference(std::string_view ref, uint32_t& col, uint32_t& row) {
  uint64_t c = 0, r = 0;
  const char* p = ref.data();
  const char* const end = p + ref.size();
  for (; p != end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')); ++p) {
    c = c * 26 + static_cast<uint64_t>((*p | 0x20) - 'a' + 1);
    if (c > 0xFFFFFF) return false;
  }
  if (p == ref.data() || p == end || *p < '0' || *p > '9') return false;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) {
    r = r * 10 + static_cast<uint64_t>(*p - '0');
    if (r > 0xFFFFFFF) return false;
  }
  if ((p != end && *p != '\0') || r == 0) return false;
  col = static_cast<uint32_t>(c);
  row = static_cast<uint32_t>(r);
  return true;
}

// "BC12" from column 55 and row 12 (both from 1).
std::string cellName(uint32_t col, uint32_t row) {
  std::string letters;
  for (uint32_t c = col; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

[[noreturn]] void damagedCell(std::string_view source, uint32_t col, uint32_t row) {
  damaged(source, notUtf8("cell " + cellName(col, row) + " of the first sheet"));
}

// A number cell's value (xsd:double in decimal form, a leading '+' allowed). A value
// too small for a double rounds to zero; infinities, NaN and values too large are no
// number a sheet can hold.
bool numberValue(std::string_view t, double& value) {
  const bool plus = !t.empty() && t[0] == '+';
  if (plus) t.remove_prefix(1);
  if (t.empty() || t[0] == '+' || (plus && t[0] == '-')) return false;
  for (char ch : t)
    if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == 'E' || ch == '-' ||
          ch == '+'))
      return false;  // "inf", "nan", hexadecimal digits
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (end != t.data() + t.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Past a double's range either way: strtod in the C locale tells an underflow
    // (zero or a denormal) from an overflow (infinite).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(t);
    value = strtod_l(copy.c_str(), nullptr, cLocale);
    return std::isfinite(value);
  }
  return ec == std::errc() && std::isfinite(value);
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

// What a sheet's reading needs besides its cells.
struct SheetContext {
  const SharedStrings& sst;
  const std::vector<ExcelNumberKind>& kinds;
  bool date1904;
  char decSep;
  std::string_view source;
};

// A row's number: its r attribute, else the one after the row before.
uint32_t rowNumber(const char* r, uint32_t rowNo, std::string_view source) {
  const uint64_t number = r ? unsignedValue(r, 0) : uint64_t{rowNo} + 1;
  // Rows are numbered from 1 to 1048576, the most a sheet has.
  if (number == 0 || number > 1048576) damaged(source, "a row without a valid number");
  return static_cast<uint32_t>(number);
}

// One <c> element as the sheet gives it: its attributes and the text of its value, as
// views of where they stand.
struct CellView {
  bool hasRef = false, hasV = false, hasIs = false;
  std::string_view ref, type, style, text;
};

// The same, held: for the readers that gather a cell's parts one by one.
struct CellParts {
  bool hasRef = false, hasV = false, hasIs = false;
  std::string ref, type, style, text;
  void clear() {
    hasRef = hasV = hasIs = false;
    ref.clear();
    type.clear();
    style.clear();
    text.clear();
  }
  CellView view() const { return {hasRef, hasV, hasIs, ref, type, style, text}; }
};

// Places one cell of row `rowNo`; `colNo` is the column of the cell before it. A text
// the cell's value turns into is made in `scratch`, which must not hold the cell's
// parts.
void storeCell(const CellView& cell, uint32_t rowNo, uint32_t& colNo, const SheetContext& ctx,
               SheetCells& cells, std::string& scratch) {
  const std::string_view source = ctx.source;
  uint32_t cellRow = rowNo;
  if (cell.hasRef) {
    if (!parseReference(cell.ref, colNo, cellRow)) {
      // A reference that is no text names the place the cell stands at.
      if (!isValidUtf8(cell.ref)) damagedCell(source, colNo + 1, rowNo);
      damaged(source, "a bad cell reference '" + std::string(cell.ref) + "'");
    }
  } else {
    ++colNo;
  }
  const std::string_view type = cell.type;
  std::string_view text = cell.text;
  // The value's text must be text before it is read as anything.
  auto checked = [&] {
    if (!isValidUtf8(text) || !isValidUtf8(type)) damagedCell(source, colNo, cellRow);
  };
  // The text as it reads without its escapes.
  auto unescaped = [&] {
    scratch.assign(text);
    unescapeXstring(scratch);
    text = scratch;
  };
  if (type == "inlineStr") {
    if (!cell.hasIs) return;
    unescaped();
    checked();
  } else {
    if (!cell.hasV) return;  // a cell with a style (or a formula) but no value
    if (type.empty() || type == "n") {
      const std::string_view t = trimmed(text);
      const uint32_t style =
          static_cast<uint32_t>(std::min<uint64_t>(unsignedValue(cell.style, 0), 0xFFFFFFFF));
      const ExcelNumberKind kind =
          style < ctx.kinds.size() ? ctx.kinds[style] : ExcelNumberKind::Number;
      // Most numbers are written straight from their decimal form, which is all digits
      // and so is text.
      if (kind != ExcelNumberKind::Number || !excelDecimalText(t, ctx.decSep, scratch)) {
        checked();
        if (t.empty()) return;  // an empty <v/>: no value
        double value = 0;
        if (!numberValue(t, value))
          damaged(source, "a number cell holds '" + std::string(text) + "'");
        scratch = excelValueText(value, kind, ctx.date1904, ctx.decSep);
      }
      text = scratch;
    } else if (type == "s") {
      checked();
      const uint64_t k = unsignedValue(text, ~uint64_t{0});
      if (k >= ctx.sst.items.size())
        damaged(source, "a text cell names a string that is not there");
      if (ctx.sst.damaged(k)) damagedCell(source, colNo, cellRow);
      cells.addShared(colNo - 1, cellRow - 1, static_cast<size_t>(k), ctx.sst.items[k]);
      return;
    } else if (type == "b") {
      checked();
      const std::string_view b = trimmed(text);
      if (b != "1" && b != "0" && b != "true" && b != "false")
        damaged(source, "a boolean cell holds '" + std::string(text) + "'");
      scratch = excelBoolText(b == "1" || b == "true");
      text = scratch;
    } else if (type == "str" || type == "e") {
      checked();
      unescaped();
    } else if (type == "d") {
      checked();
      // Cut to its date and time: never in the middle of a character.
      scratch = isoDateText(text);
      text = scratch;
      checked();
    } else {
      checked();
      damaged(source, "a cell of the unknown type '" + std::string(type) + "'");
    }
  }
  cells.add(colNo - 1, cellRow - 1, text);
}

// What is refused once every cell is read: bytes that are not UTF-8 outside every
// value, and strings no cell names.
void checkSheetEnd(bool wellEncoded, const std::string& name, const SheetContext& ctx) {
  if (!wellEncoded) damaged(ctx.source, notUtf8("the part " + name));
  if (!ctx.sst.notUtf8.empty())
    damaged(ctx.source, notUtf8("string " + std::to_string(ctx.sst.notUtf8.front()) +
                                " of the part " + ctx.sst.part));
}

// The sheet parsed whole by pugixml: for the parts the streaming reader leaves to it.
void readSheetWhole(Package& pkg, const std::string& name, const SheetContext& ctx,
                    SheetCells& cells) {
  const std::string_view source = ctx.source;
  Xml xml;
  parse(pkg, name, xml, source, pugi::parse_default | pugi::parse_ws_pcdata, true);
  const pugi::xml_node data = child(xml.doc.document_element(), "sheetData");
  uint32_t rowNo = 0;  // 1-based number of the row being read
  CellParts cell;
  std::string scratch;
  for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element || !is(row, "row")) continue;
    const pugi::xml_attribute rAttr = attr(row, "r");
    rowNo = rowNumber(rAttr ? rAttr.value() : nullptr, rowNo, source);
    uint32_t colNo = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !is(c, "c")) continue;
      cell.clear();
      if (const pugi::xml_attribute ref = attr(c, "r")) {
        cell.hasRef = true;
        cell.ref = ref.value();
      }
      cell.type = attr(c, "t").value();
      cell.style = attr(c, "s").value();
      if (cell.type == "inlineStr") {
        if (const pugi::xml_node is = child(c, "is")) {
          cell.hasIs = true;
          cell.text = itemText(is, false);
        }
      } else if (const pugi::xml_node v = child(c, "v")) {
        cell.hasV = true;
        appendText(v, cell.text);
      }
      storeCell(cell.view(), rowNo, colNo, ctx, cells, scratch);
    }
  }
  checkSheetEnd(xml.wellEncoded, name, ctx);
}

// Thrown where a sheet holds what the streaming reader leaves to pugixml: markup it
// does not scan (comments, CDATA, processing instructions, a declared encoding other
// than UTF-8, entities other than the predefined ones and character references, line
// ends or tabs an attribute's value would have normalised) and whatever is not
// well-formed, for pugixml to read whole and word its message.
struct LeftToWhole {};

// Whether bytes that come in pieces are UTF-8: a character cut between two pieces is
// judged once the next one completes it.
class Utf8Check {
 public:
  // The next piece; an empty one ends the bytes.
  void add(std::string_view piece) {
    if (!valid_) return;
    if (piece.empty()) {
      valid_ = carry_.empty();
      return;
    }
    if (!carry_.empty()) {
      const size_t len = leadLength(static_cast<unsigned char>(carry_[0]));
      const size_t take = std::min(len - carry_.size(), piece.size());
      carry_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (carry_.size() < len) return;
      valid_ = isValidUtf8(carry_);
      carry_.clear();
    }
    size_t cut = piece.size();
    for (size_t k = 1; k <= 3 && k <= piece.size(); ++k) {
      const auto b = static_cast<unsigned char>(piece[piece.size() - k]);
      if ((b & 0xC0) == 0x80) continue;
      if (leadLength(b) > k) cut = piece.size() - k;
      break;
    }
    valid_ = valid_ && isValidUtf8(piece.substr(0, cut));
    carry_.assign(piece.substr(cut));
  }
  bool valid() const { return valid_; }

 private:
  static size_t leadLength(unsigned char b) {
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  }

  std::string carry_;  // the start of a character cut at the end of the last piece
  bool valid_ = true;
};

// The inflated bytes of a part, a chunk at a time. The bytes from the scanner's place
// on stay in one piece; only they are held, and they count against the budget of what
// a workbook holds.
class PartStream {
 public:
  static constexpr size_t npos = std::string::npos;

  PartStream(Package& pkg, const std::string& name) : pkg_(pkg), name_(name) {
    member_ = pkg.open(name, false);
    // A chunk, or the whole of a smaller part (and the byte that tells its end).
    const auto chunk = static_cast<size_t>(std::min<uint64_t>(member_.size + 1, pkg.chunkBytes()));
    grow(chunk);
    // Read ahead in two halves of it: one inflating while the other is taken from.
    const size_t half = std::max<size_t>(chunk / 2, 1);
    pkg_.memory().take(2 * half, "its part " + name_);
    for (std::string& a : ahead_) a.resize(half);
    readAhead();
  }
  ~PartStream() {
    if (reader_.joinable()) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
      }
      wake_.notify_all();
      reader_.join();
    }
    pkg_.memory().giveBack(buf_.size() + ahead_[0].size() + ahead_[1].size());
  }
  PartStream(const PartStream&) = delete;
  PartStream& operator=(const PartStream&) = delete;

  const char* at() const { return buf_.data() + pos_; }
  size_t available() const { return end_ - pos_; }
  void skip(size_t n) { pos_ += n; }
  // Whether the part's bytes are UTF-8; known once it has ended.
  bool wellEncoded() const { return encoding_.valid(); }
  uint64_t statedSize() const { return member_.size; }

  // The offset from here of the next `c` at or past `from`, read in as far as needed;
  // npos when the part ends first.
  size_t find(char c, size_t from) {
    // Most marks are a few bytes on: looked for one by one before a call of memchr.
    const size_t near = std::min(end_, pos_ + from + 16);
    for (size_t k = pos_ + from; k < near; ++k)
      if (buf_[k] == c) return k - pos_;
    if (near > pos_ + from) from = near - pos_;
    for (;;) {
      if (pos_ + from < end_) {
        const void* hit = std::memchr(buf_.data() + pos_ + from, c, end_ - pos_ - from);
        if (hit) return static_cast<size_t>(static_cast<const char*>(hit) - buf_.data()) - pos_;
        from = end_ - pos_;
      }
      if (!more()) return npos;
    }
  }

  // Reads on; false at the part's end.
  bool more() {
    if (done_) return false;
    if (pos_ > 0) {
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (end_ == buf_.size()) grow(2 * buf_.size());
    const size_t n = takeAhead(buf_.data() + end_, buf_.size() - end_);
    end_ += n;
    inflated_ += n;
    if (inflated_ > member_.size) pkg_.wrongSize(name_);
    if (n == 0) {
      done_ = true;
      if (inflated_ != member_.size) pkg_.wrongSize(name_);
    }
    return n > 0;
  }

 private:
  // A chunk read ahead: its size, and whether it holds a NUL.
  struct Chunk {
    size_t size = 0;
    bool nul = false;
  };
  // The next chunk inflates on a thread of the part's own, into the buffer not being
  // taken from, while the one before is scanned; its bytes are checked there too. One
  // chunk is read at a time, each once the one before was taken.
  void readAhead() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      into_ = &ahead_[1 - current_];
      asked_ = true;
    }
    inFlight_ = true;
    if (reader_.joinable())
      wake_.notify_all();
    else
      reader_ = std::thread([this] { readChunks(); });
  }
  void readChunks() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return asked_ || stop_; });
      if (stop_) return;
      asked_ = false;
      std::string& into = *into_;
      lock.unlock();
      Chunk c;
      std::exception_ptr error;
      try {
        c.size = pkg_.readSome(member_, name_, into.data(), into.size());
        c.nul = std::memchr(into.data(), '\0', c.size) != nullptr;
        encoding_.add(std::string_view(into.data(), c.size));
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      read_ = c;
      error_ = error;
      ready_ = true;
      answered_.notify_all();
    }
  }
  // The chunk asked for last, once it is read.
  Chunk awaitChunk() {
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [this] { return ready_; });
    ready_ = false;
    inFlight_ = false;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return read_;
  }
  // Up to `room` more inflated bytes at `to`; 0 at the part's end. An error of the
  // inflation comes out here.
  size_t takeAhead(char* to, size_t room) {
    if (aheadAt_ == aheadEnd_) {
      if (!inFlight_) return 0;
      const Chunk chunk = awaitChunk();
      // A NUL ends a part parsed in place: pugixml's to judge.
      if (chunk.nul) throw LeftToWhole{};
      aheadEnd_ = chunk.size;
      aheadAt_ = 0;
      current_ = 1 - current_;
      if (aheadEnd_ == 0) return 0;
      // The chunk after it inflates while this one is taken.
      readAhead();
    }
    const size_t n = std::min(room, aheadEnd_ - aheadAt_);
    std::memcpy(to, ahead_[current_].data() + aheadAt_, n);
    aheadAt_ += n;
    return n;
  }

  void grow(size_t size) {
    pkg_.checkHeld(name_, size);
    pkg_.memory().take(size - buf_.size(), "its part " + name_);
    buf_.resize(size);
  }

  Package& pkg_;
  const std::string& name_;
  Package::Member member_;
  std::string buf_;
  size_t pos_ = 0, end_ = 0;
  uint64_t inflated_ = 0;
  bool done_ = false;
  Utf8Check encoding_;  // of the chunks read ahead
  // The chunks read ahead: the one taken from, ahead_[current_] from aheadAt_ to
  // aheadEnd_, and the one inflating.
  std::string ahead_[2];
  int current_ = 1;
  size_t aheadAt_ = 0, aheadEnd_ = 0;
  // The reading thread, and what it is asked and answers under mutex_.
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable wake_, answered_;
  std::string* into_ = nullptr;
  Chunk read_;
  std::exception_ptr error_;
  bool asked_ = false, ready_ = false, stop_ = false, inFlight_ = false;
};

bool nameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Character data with the predefined entities and character references replaced, as
// pugixml does; anything else it would keep or change (another '&', a CR) is left to it.
void appendCharData(std::string_view text, std::string& out) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    const std::string_view plain = text.substr(i, amp == std::string_view::npos ? amp : amp - i);
    if (plain.find('\r') != std::string_view::npos) throw LeftToWhole{};
    out += plain;
    if (amp == std::string_view::npos) return;
    const size_t semi = text.find(';', amp);
    if (semi == std::string_view::npos || semi - amp > 12) throw LeftToWhole{};
    const std::string_view e = text.substr(amp + 1, semi - amp - 1);
    if (e == "lt")
      out += '<';
    else if (e == "gt")
      out += '>';
    else if (e == "amp")
      out += '&';
    else if (e == "quot")
      out += '"';
    else if (e == "apos")
      out += '\'';
    else {
      const bool hex = e.size() > 2 && e[0] == '#' && e[1] == 'x';
      const std::string_view digits = e.substr(hex ? 2 : 1);
      uint32_t cp = 0;
      const auto [end, ec] =
          std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      if (e.empty() || e[0] != '#' || digits.empty() || ec != std::errc() ||
          end != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
          (cp >= 0xD800 && cp <= 0xDFFF) || (hex && hexValue(digits[0]) < 0))
        throw LeftToWhole{};
      appendUtf8(out, cp);
    }
    i = semi + 1;
  }
}

// An attribute's value as it stands between its quotes, when it needs no replacing.
void attributeValue(std::string_view raw, std::string& out) {
  for (char ch : raw)
    if (ch == '&' || ch == '<' || ch == '\t' || ch == '\n' || ch == '\r') throw LeftToWhole{};
  out.assign(raw);
}

// A part scanned as it inflates: the markup's grammar as far as its reader needs it,
// with the same choices as pugixml's tree makes. `Scanner` gives each element its
// `Role` (Role{} for any it does not read), takes the attributes and the elements'
// opening and closing, and may read a common form of its own in one go (quick());
// the character data at the depth it collects at goes where it says. Whatever is not
// well-formed, or is markup left to pugixml, is thrown as LeftToWhole.
template <class Scanner, class Role>
class MarkupScanner {
 public:
  MarkupScanner(Package& pkg, const std::string& name) : pkg_(pkg), in_(pkg, name), name_(name) {}
  ~MarkupScanner() {
    for (const std::string& n : names_) pkg_.memory().giveBack(sizeof(std::string) + n.size());
  }
  MarkupScanner(const MarkupScanner&) = delete;
  MarkupScanner& operator=(const MarkupScanner&) = delete;

  // Scans the whole part; its scanner's finish() then says what it makes of it.
  void run() {
    prologue();
    for (;;) {
      const size_t lt = in_.find('<', 0);
      if (lt == PartStream::npos) {
        text(std::string_view(in_.at(), in_.available()));
        break;
      }
      text(std::string_view(in_.at(), lt));
      in_.skip(lt);
      if (!self().quick()) tag();
    }
    if (!open_.empty() || !rootSeen_) throw LeftToWhole{};
    self().finish();
  }

 protected:
  void prologue() {
    while (in_.available() < 6 && in_.more()) {
    }
    std::string_view head(in_.at(), in_.available());
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
      in_.skip(3);
      head.remove_prefix(3);
    }
    if (head.substr(0, 5) != "<?xml" || head.size() < 6 || !xmlBlank(head[5])) return;
    const size_t gt = in_.find('>', 0);
    if (gt == PartStream::npos || in_.at()[gt - 1] != '?') throw LeftToWhole{};
    const std::string_view decl(in_.at(), gt + 1);
    const size_t enc = decl.find("encoding");
    if (enc != std::string_view::npos) {
      const size_t q = decl.find_first_of("'\"", enc);
      if (q == std::string_view::npos) throw LeftToWhole{};
      const size_t qe = decl.find(decl[q], q + 1);
      if (qe == std::string_view::npos) throw LeftToWhole{};
      std::string value(decl.substr(q + 1, qe - q - 1));
      for (char& ch : value) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (value != "utf-8" && value != "utf8") throw LeftToWhole{};
    }
    in_.skip(gt + 1);
  }

  void text(std::string_view t) {
    if (open_.empty()) {
      for (char ch : t)
        if (!xmlBlank(ch)) throw LeftToWhole{};
      return;
    }
    if (target_ && open_.size() == collectDepth_) appendCharData(t, *target_);
  }

  void tag() {
    size_t gt = in_.find('>', 1);
    if (gt == PartStream::npos || gt < 2) throw LeftToWhole{};
    const char c1 = in_.at()[1];
    if (c1 == '?' || c1 == '!') throw LeftToWhole{};
    if (c1 == '/') {
      std::string_view name(in_.at() + 2, gt - 2);
      while (!name.empty() && xmlBlank(name.back())) name.remove_suffix(1);
      if (open_.empty() || names_.back() != name) throw LeftToWhole{};
      in_.skip(gt + 1);
      close();
      return;
    }
    // A start tag: its name, then its attributes up to '>' or "/>", a '>' inside a
    // quoted value not being its end.
    const char* p = in_.at();
    size_t i = 1;
    if (!nameStart(p[i])) throw LeftToWhole{};
    while (nameChar(p[i])) ++i;
    const std::string_view name(p + 1, i - 1);
    const size_t colon = name.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const Role role = self().roleOf(local);
    bool selfClosing = false;
    for (;;) {
      p = in_.at();
      const size_t before = i;
      while (i < gt && xmlBlank(p[i])) ++i;
      if (p[i] == '>') break;
      if (p[i] == '/') {
        if (i + 1 != gt) throw LeftToWhole{};
        selfClosing = true;
        break;
      }
      if (i == before || !nameStart(p[i])) throw LeftToWhole{};
      const size_t a = i;
      while (nameChar(p[i])) ++i;
      std::string_view attr(p + a, i - a);
      while (i < gt && xmlBlank(p[i])) ++i;
      if (p[i] != '=') throw LeftToWhole{};
      ++i;
      while (i < gt && xmlBlank(p[i])) ++i;
      const char quote = p[i];
      if (quote != '"' && quote != '\'') throw LeftToWhole{};
      size_t close = std::string_view(p, in_.available()).find(quote, i + 1);
      while (close == std::string_view::npos) {
        const size_t seen = in_.available();
        if (!in_.more()) throw LeftToWhole{};
        p = in_.at();
        close = std::string_view(p, in_.available()).find(quote, seen);
      }
      p = in_.at();
      attr = std::string_view(p + a, attr.size());
      if (close > gt) {
        gt = in_.find('>', close + 1);
        if (gt == PartStream::npos) throw LeftToWhole{};
        p = in_.at();
        attr = std::string_view(p + a, attr.size());
      }
      self().attribute(role, attr, std::string_view(p + i + 1, close - i - 1));
      i = close + 1;
    }
    const std::string_view nameNow(in_.at() + 1, name.size());
    // Each open element's name, for its end tag, counts like a node of the tree.
    if (!pkg_.memory().tryTake(sizeof(std::string) + nameNow.size()))
      pkg_.memory().exceeded("its part " + name_);
    names_.emplace_back(nameNow);
    open(role);
    in_.skip(gt + 1);
    if (selfClosing) close();
  }

  void open(Role role) {
    if (open_.empty()) {
      if (rootSeen_) throw LeftToWhole{};
      rootSeen_ = true;
    }
    self().opened(role);
    open_.push_back(role);
  }
  void close() {
    const Role role = open_.back();
    open_.pop_back();
    pkg_.memory().giveBack(sizeof(std::string) + names_.back().size());
    names_.pop_back();
    if (target_ && open_.size() + 1 == collectDepth_) target_ = nullptr;
    self().closed(role);
  }
  void collect(std::string& into) {
    target_ = &into;
    collectDepth_ = open_.size() + 1;
  }

  Scanner& self() { return static_cast<Scanner&>(*this); }

  Package& pkg_;
  PartStream in_;
  const std::string& name_;
  std::vector<Role> open_;  // the role of each open element
  std::vector<std::string> names_;
  std::string* target_ = nullptr;  // where the text at collectDepth_ goes
  size_t collectDepth_ = 0;
  bool rootSeen_ = false;
};

// What stands at each depth of the sheet's elements, as far as the cells care.
enum class SheetRole : uint8_t { Other, Dimension, SheetData, Row, Cell, Value, Inline, Run, Text };

// The sheet scanned as it inflates: rows and cells placed as their elements close, and
// the same choices as pugixml's tree makes of them (the first sheetData of the root,
// the first <v> or <is> of a cell, every <t> of an inline string and the first of each
// run). A refusal found in a cell waits for the part's end: a part that is not
// well-formed is refused for that.
class SheetScanner : public MarkupScanner<SheetScanner, SheetRole> {
 public:
  SheetScanner(Package& pkg, const std::string& name, const SheetContext& ctx, SheetCells& cells)
      : MarkupScanner(pkg, name), ctx_(ctx), cells_(cells) {}

 private:
  friend class MarkupScanner<SheetScanner, SheetRole>;
  using Role = SheetRole;

  bool quick() { return !open_.empty() && open_.back() == Role::Row && quickCell(); }
  void finish() {
    if (pending_) std::rethrow_exception(pending_);
    checkSheetEnd(in_.wellEncoded(), name_, ctx_);
  }

  // A cell in its common form, <c r=".." s=".." t=".."><v>value</v></c>, whole in the
  // bytes at hand, with plain attributes and value: read in one go, as the elements one
  // by one would read it. False, with nothing taken, for any other form.
  bool quickCell() {
    const char* const p = in_.at();
    const char* const end = p + in_.available();
    if (end - p < 4 || p[1] != 'c' || !(xmlBlank(p[2]) || p[2] == '>')) return false;
    std::string_view ref, type, style;
    bool hasRef = false, hasType = false, hasStyle = false;
    const char* q = p + 2;
    for (;;) {
      while (q < end && xmlBlank(*q)) ++q;
      if (q == end) return false;
      if (*q == '>') break;
      if (end - q < 3 || q[1] != '=' || q[2] != '"') return false;
      const char* const v = q + 3;
      const auto* close =
          static_cast<const char*>(std::memchr(v, '"', static_cast<size_t>(end - v)));
      if (close == nullptr) return false;
      const std::string_view value(v, static_cast<size_t>(close - v));
      for (const char ch : value)
        if (ch == '&' || ch == '<' || ch == '\t' || ch == '\n' || ch == '\r') return false;
      if (*q == 'r' && !hasRef) {
        hasRef = true;
        ref = value;
      } else if (*q == 's' && !hasStyle) {
        hasStyle = true;
        style = value;
      } else if (*q == 't' && !hasType) {
        hasType = true;
        type = value;
      } else {
        return false;
      }
      q = close + 1;
      if (q == end || !(xmlBlank(*q) || *q == '>')) return false;
    }
    ++q;
    if (type == "inlineStr" || end - q < 3 || std::memcmp(q, "<v>", 3) != 0) return false;
    const char* const value = q + 3;
    const auto* lt =
        static_cast<const char*>(std::memchr(value, '<', static_cast<size_t>(end - value)));
    if (lt == nullptr || end - lt < 8 || std::memcmp(lt, "</v></c>", 8) != 0) return false;
    const std::string_view text(value, static_cast<size_t>(lt - value));
    for (const char ch : text)
      if (ch == '&' || ch == '\r') return false;
    // Read where it stands, before the bytes move on.
    const CellView cell{hasRef, true, false, ref, type, style, text};
    guarded([&] { storeCell(cell, rowNo_, colNo_, ctx_, cells_, scratch_); });
    in_.skip(static_cast<size_t>(lt + 8 - p));
    return true;
  }

  Role roleOf(std::string_view local) const {
    const size_t depth = open_.size();
    const Role parent = depth ? open_.back() : Role::Other;
    if (depth == 1 && !dataSeen_ && local == "sheetData") return Role::SheetData;
    if (depth == 1 && !dataSeen_ && local == "dimension") return Role::Dimension;
    if (parent == Role::SheetData && local == "row") return Role::Row;
    if (parent == Role::Row && local == "c") return Role::Cell;
    if (parent == Role::Cell && local == "v" && !vSeen_) return Role::Value;
    if (parent == Role::Cell && !isSeen_ && local == "is") return Role::Inline;
    if (parent == Role::Inline && local == "t") return Role::Text;
    if (parent == Role::Inline && local == "r") return Role::Run;
    if (parent == Role::Run && local == "t" && !runText_) return Role::Text;
    return Role::Other;
  }

  // The attributes the cells read; the first of each name counts.
  void attribute(Role role, std::string_view name, std::string_view raw) {
    const size_t colon = name.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    if (role == Role::Dimension && local == "ref") {
      dimension_.assign(raw);
    } else if (role == Role::Row && local == "r" && !rowHasR_) {
      rowHasR_ = true;
      attributeValue(raw, rowR_);
    } else if (role == Role::Cell) {
      if (local == "r" && !cell_.hasRef) {
        cell_.hasRef = true;
        attributeValue(raw, cell_.ref);
      } else if (local == "t" && !typeSeen_) {
        typeSeen_ = true;
        attributeValue(raw, cell_.type);
      } else if (local == "s" && !styleSeen_) {
        styleSeen_ = true;
        attributeValue(raw, cell_.style);
      }
    } else if (raw.find('<') != std::string_view::npos) {
      throw LeftToWhole{};
    }
  }

  void opened(Role role) {
    switch (role) {
      case Role::SheetData:
        dataSeen_ = true;
        break;
      case Role::Dimension:
        expectCells();
        break;
      case Role::Row:
        guarded(
            [&] { rowNo_ = rowNumber(rowHasR_ ? rowR_.c_str() : nullptr, rowNo_, ctx_.source); });
        colNo_ = 0;
        break;
      case Role::Value:
        vSeen_ = true;
        collect(vText_);
        break;
      case Role::Inline:
        isSeen_ = true;
        break;
      case Role::Run:
        runText_ = false;
        break;
      case Role::Text:
        if (open_.back() == Role::Run) runText_ = true;
        collect(isText_);
        break;
      default:
        break;
    }
    rowHasR_ = false;
    rowR_.clear();
  }

  // The sheet's stated range ("A1:T65535"), a hint of how many cells come.
  void expectCells() {
    const size_t colon = dimension_.find(':');
    uint32_t col = 0, row = 0;
    if (parseReference(dimension_.c_str() + (colon == std::string::npos ? 0 : colon + 1), col, row))
      cells_.expect(col, row, in_.statedSize());
    dimension_.clear();
  }

  void closed(Role role) {
    if (role != Role::Cell) return;
    cell_.hasV = vSeen_;
    cell_.hasIs = isSeen_;
    cell_.text.swap(cell_.type == "inlineStr" ? isText_ : vText_);
    guarded([&] { storeCell(cell_.view(), rowNo_, colNo_, ctx_, cells_, scratch_); });
    cell_.clear();
    vText_.clear();
    isText_.clear();
    vSeen_ = isSeen_ = typeSeen_ = styleSeen_ = false;
  }

  // A refusal waits for the part's end; no cell is read after it.
  template <class F>
  void guarded(F f) {
    if (pending_) return;
    try {
      f();
    } catch (const Error&) {
      pending_ = std::current_exception();
    }
  }

  const SheetContext& ctx_;
  SheetCells& cells_;
  CellParts cell_;
  std::string vText_, isText_, rowR_, dimension_, scratch_;
  uint32_t rowNo_ = 0, colNo_ = 0;
  bool dataSeen_ = false, rowHasR_ = false;
  bool vSeen_ = false, isSeen_ = false, typeSeen_ = false, styleSeen_ = false, runText_ = false;
  std::exception_ptr pending_;
};

enum class StringRole : uint8_t { Other, Item, Text, Run, RunText };

// The shared strings scanned as they inflate: each <si> of the root taken as it closes,
// its text that of its own <t> elements and of the first <t> of each run (phonetic
// guides are not part of it), as pugixml's tree gives them.
class StringsScanner : public MarkupScanner<StringsScanner, StringRole> {
 public:
  StringsScanner(Package& pkg, const std::string& name, std::string_view source, SharedStrings& out)
      : MarkupScanner(pkg, name), source_(source), out_(out) {}

 private:
  friend class MarkupScanner<StringsScanner, StringRole>;
  using Role = StringRole;

  bool quick() { return false; }
  Role roleOf(std::string_view local) const {
    const Role parent = open_.empty() ? Role::Other : open_.back();
    if (open_.size() == 1 && local == "si") return Role::Item;
    if (parent == Role::Item && local == "t") return Role::Text;
    if (parent == Role::Item && local == "r") return Role::Run;
    if (parent == Role::Run && local == "t" && !runText_) return Role::RunText;
    return Role::Other;
  }
  void attribute(Role, std::string_view, std::string_view raw) {
    if (raw.find('<') != std::string_view::npos) throw LeftToWhole{};
  }
  void opened(Role role) {
    if (role == Role::Run) runText_ = false;
    if (role == Role::RunText) runText_ = true;
    if (role == Role::Text || role == Role::RunText) collect(text_);
  }
  void closed(Role role) {
    if (role != Role::Item) return;
    unescapeXstring(text_);
    if (!isValidUtf8(text_)) out_.notUtf8.push_back(out_.items.size());
    // The string and its slot (twice, for the list's growth), as the part's.
    if (!pkg_.memory().tryTake(2 * sizeof(std::string) +
                               (text_.size() > 15 ? text_.size() + 1 : 0)))
      pkg_.memory().exceeded("its part " + name_);
    out_.items.push_back(std::move(text_));
    text_.clear();
  }
  void finish() {
    // Bytes that are not UTF-8 outside every string's text.
    if (!in_.wellEncoded() && out_.notUtf8.empty()) damaged(source_, notUtf8("the part " + name_));
  }

  std::string_view source_;
  SharedStrings& out_;
  std::string text_;  // of the item being read
  bool runText_ = false;
};

// The shared strings, read as they inflate; what the scanner leaves to pugixml is read
// whole. Their text is held, so the part counts against the inflation budget whole.
SharedStrings readSharedStrings(Package& pkg, const std::string& name, std::string_view source) {
  const uint64_t held = pkg.countHeld(name);
  MemoryBudget& memory = pkg.memory();
  const size_t before = memory.left();
  {
    SharedStrings out;
    out.part = name;
    try {
      StringsScanner(pkg, name, source, out).run();
      return out;
    } catch (const LeftToWhole&) {
    }
  }
  memory.giveBack(before - memory.left());
  pkg.uncountHeld(held);
  return readSharedStringsWhole(pkg, name, source);
}

}  // namespace

DataTable readXlsx(const WorkbookInput& input, char decSep, std::string_view source,
                   const ExcelLimits& limits) {
  MemoryBudget memory(limits.maxMemoryBytes, source);
  XmlBudgetScope counting(memory);
  Package pkg(input, source, limits, memory);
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
  const std::string_view d1904 = attr(pr, "date1904").value();
  const bool date1904 = d1904 == "1" || d1904 == "true";

  const std::vector<Relationship> rels = readRels(pkg, workbook, source);
  // The first worksheet in the workbook's order; chart sheets are no worksheets.
  std::string sheetPart;
  for (pugi::xml_node s = child(child(root, "sheets"), "sheet"); s && sheetPart.empty();
       s = s.next_sibling()) {
    if (s.type() != pugi::node_element || !is(s, "sheet")) continue;
    const std::string_view id = attr(s, "id").value();
    for (const Relationship& r : rels)
      if (r.id == id && endsWith(r.type, "/worksheet")) sheetPart = r.target;
  }
  SheetCells cells(source, memory);
  if (sheetPart.empty()) return cells.take();

  SharedStrings sst;
  if (const Relationship* r = byType(rels, "/sharedStrings"); r && pkg.has(r->target))
    sst = readSharedStrings(pkg, r->target, source);
  std::vector<ExcelNumberKind> kinds;
  if (const Relationship* r = byType(rels, "/styles"); r && pkg.has(r->target))
    kinds = readStyles(pkg, r->target, source);
  const SheetContext ctx{sst, kinds, date1904, decSep, source};
  const size_t before = memory.left();
  std::optional<SheetCells> streamed(std::in_place, source, memory);
  try {
    SheetScanner(pkg, sheetPart, ctx, *streamed).run();
    return streamed->take();
  } catch (const LeftToWhole&) {
  }
  // What the scanner does not read, pugixml reads whole, into cells of its own.
  streamed.reset();
  memory.giveBack(before - memory.left());
  readSheetWhole(pkg, sheetPart, ctx, cells);
  return cells.take();
}

}  // namespace kaldren::excel
