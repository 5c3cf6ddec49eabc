// The Office Open XML (.xlsx) reader: libzip opens the package from memory, pugixml
// parses its parts. The first sheet is the first one of the workbook's own list (the
// tab order), found through the package's relationships, whatever the order of the
// files in the archive.
#include <locale.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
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

[[noreturn]] void damaged(std::string_view source, const std::string& what) {
  fail(source, "the workbook is damaged (" + what + ")");
}

// Element and attribute names without their namespace prefix ("x:row" is "row").
std::string_view local(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}
bool is(const pugi::xml_node& n, std::string_view name) { return local(n.name()) == name; }

pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && is(c, name)) return c;
  return {};
}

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
thread_local bool xmlOverBudget = false;

struct XmlBlockHead {
  MemoryBudget* budget;
  size_t bytes;
};
constexpr size_t kHead = alignof(std::max_align_t);
static_assert(sizeof(XmlBlockHead) <= kHead);

void* xmlAllocate(size_t n) {
  MemoryBudget* budget = xmlBudget;
  const size_t bytes = n + kHead;
  if (budget && !budget->tryTake(bytes)) {
    xmlOverBudget = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(bytes));
  if (!block) {
    if (budget) budget->giveBack(bytes);
    return nullptr;
  }
  *reinterpret_cast<XmlBlockHead*>(block) = {budget, bytes};
  return block + kHead;
}

void xmlRelease(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHead;
  const XmlBlockHead head = *reinterpret_cast<XmlBlockHead*>(block);
  if (head.budget) head.budget->giveBack(head.bytes);
  std::free(block);
}

// Counts the parsing of one workbook against `budget`.
struct XmlBudgetScope {
  explicit XmlBudgetScope(MemoryBudget& budget) {
    static std::once_flag once;
    std::call_once(once, [] { pugi::set_memory_management_functions(xmlAllocate, xmlRelease); });
    xmlBudget = &budget;
    xmlOverBudget = false;
  }
  ~XmlBudgetScope() { xmlBudget = nullptr; }
  XmlBudgetScope(const XmlBudgetScope&) = delete;
  XmlBudgetScope& operator=(const XmlBudgetScope&) = delete;
};

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

class Package {
 public:
  Package(std::string_view bytes, std::string_view source, const ExcelLimits& limits,
          MemoryBudget& memory)
      : source_(source), budget_(limits.maxInflatedBytes), memory_(memory) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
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
    if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      damaged(source_, "the part " + name + " has no size");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      fail(source_,
           "the workbook is password-protected; remove the password in Excel and "
           "open it again");
    }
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
    while (got < out.size()) {
      const zip_int64_t n = zip_fread(f.get(), out.data() + got, out.size() - got);
      if (n < 0) damaged(source_, "the part " + name + ": " + zip_file_strerror(f.get()));
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    char extra;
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
  if (!target.empty() && target[0] == '/') return target.substr(1);
  const size_t slash = base.rfind('/');
  std::string path = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
  while (target.rfind("../", 0) == 0) {
    target.erase(0, 3);
    if (!path.empty()) path.pop_back();
    const size_t up = path.rfind('/');
    path = up == std::string::npos ? std::string() : path.substr(0, up + 1);
  }
  if (target.rfind("./", 0) == 0) target.erase(0, 2);
  return path + target;
}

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

SharedStrings readSharedStrings(Package& pkg, const std::string& name, std::string_view source) {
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
bool parseReference(const char* ref, uint32_t& col, uint32_t& row) {
  uint64_t c = 0, r = 0;
  const char* p = ref;
  for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
    c = c * 26 + static_cast<uint64_t>((*p | 0x20) - 'a' + 1);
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
  std::string out(v.substr(0, std::min<size_t>(v.size(), 19)));
  if (out.size() > 10 && out[10] == 'T') out[10] = ' ';
  if (out.size() == 19 && out.compare(10, 9, " 00:00:00") == 0) out.resize(10);
  return out;
}

void readSheet(Package& pkg, const std::string& name, const SharedStrings& sst,
               const std::vector<ExcelNumberKind>& kinds, bool date1904, char decSep,
               SheetCells& cells, std::string_view source) {
  Xml xml;
  parse(pkg, name, xml, source, pugi::parse_default | pugi::parse_ws_pcdata, true);
  const pugi::xml_node data = child(xml.doc.document_element(), "sheetData");
  uint32_t rowNo = 0;  // 1-based number of the row being read
  std::string text;
  for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
    if (row.type() != pugi::node_element || !is(row, "row")) continue;
    const pugi::xml_attribute rAttr = attr(row, "r");
    const uint64_t number = rAttr ? unsignedValue(rAttr.value(), 0) : uint64_t{rowNo} + 1;
    // Rows are numbered from 1 to 1048576, the most a sheet has.
    if (number == 0 || number > 1048576) damaged(source, "a row without a valid number");
    rowNo = static_cast<uint32_t>(number);
    uint32_t colNo = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element || !is(c, "c")) continue;
      const pugi::xml_attribute ref = attr(c, "r");
      uint32_t cellRow = rowNo;
      if (ref) {
        if (!parseReference(ref.value(), colNo, cellRow)) {
          // A reference that is no text names the place the cell stands at.
          if (!isValidUtf8(ref.value())) damagedCell(source, colNo + 1, rowNo);
          damaged(source, std::string("a bad cell reference '") + ref.value() + "'");
        }
      } else {
        ++colNo;
      }
      const std::string_view type = attr(c, "t").value();
      const pugi::xml_node v = child(c, "v");
      text.clear();
      // The value's text must be text before it is read as anything.
      auto checked = [&] {
        if (!isValidUtf8(text) || !isValidUtf8(type)) damagedCell(source, colNo, cellRow);
      };
      if (type == "inlineStr") {
        const pugi::xml_node is = child(c, "is");
        if (!is) continue;
        text = itemText(is);
        checked();
      } else {
        if (!v) continue;  // a cell with a style (or a formula) but no value
        appendText(v, text);
        checked();
        if (type == "s") {
          const uint64_t k = unsignedValue(text, ~uint64_t{0});
          if (k >= sst.items.size())
            damaged(source, "a text cell names a string that is not there");
          if (sst.damaged(k)) damagedCell(source, colNo, cellRow);
          cells.addShared(colNo - 1, cellRow - 1, static_cast<size_t>(k), sst.items[k]);
          continue;
        }
        if (type == "b") {
          const std::string_view b = trimmed(text);
          if (b != "1" && b != "0" && b != "true" && b != "false")
            damaged(source, "a boolean cell holds '" + text + "'");
          text = excelBoolText(b == "1" || b == "true");
        } else if (type == "str" || type == "e") {
          unescapeXstring(text);
        } else if (type == "d") {
          // Cut to its date and time: never in the middle of a character.
          text = isoDateText(text);
          checked();
        } else if (type.empty() || type == "n") {
          const std::string_view t = trimmed(text);
          if (t.empty()) continue;  // an empty <v/>: no value
          double value = 0;
          if (!numberValue(t, value)) damaged(source, "a number cell holds '" + text + "'");
          const uint32_t style = static_cast<uint32_t>(
              std::min<uint64_t>(unsignedValue(attr(c, "s").value(), 0), 0xFFFFFFFF));
          const ExcelNumberKind kind =
              style < kinds.size() ? kinds[style] : ExcelNumberKind::Number;
          text = excelValueText(value, kind, date1904, decSep);
        } else {
          damaged(source, "a cell of the unknown type '" + std::string(type) + "'");
        }
      }
      cells.add(colNo - 1, cellRow - 1, text);
    }
  }
  // Bytes that are not UTF-8 outside every value, and strings no cell names.
  if (!xml.wellEncoded) damaged(source, notUtf8("the part " + name));
  if (!sst.notUtf8.empty())
    damaged(source,
            notUtf8("string " + std::to_string(sst.notUtf8.front()) + " of the part " + sst.part));
}

}  // namespace

DataTable readXlsx(std::string_view bytes, char decSep, std::string_view source,
                   const ExcelLimits& limits) {
  MemoryBudget memory(limits.maxMemoryBytes, source);
  XmlBudgetScope counting(memory);
  Package pkg(bytes, source, limits, memory);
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
  readSheet(pkg, sheetPart, sst, kinds, date1904, decSep, cells, source);
  return cells.take();
}

}  // namespace kaldren::excel
