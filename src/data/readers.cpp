/*
 * Keeps one constant table of file readers and answers each lookup by scanning it from the top, so
 * the first matching row wins and row order is also listing order. A row holds two function
 * pointers, one for bytes already in memory and one for a path, and the small adapters above the
 * table bring the format readers' differing signatures to those two shapes. The dialog filters and
 * name lists are built from the same rows.
 */
#include "data/readers.h"

#include <algorithm>
#include <iterator>

#include "base/error.h"
#include "data/csv_reader.h"
#include "data/excel_reader.h"
#include "data/file_names.h"
#include "data/ksdb_reader.h"
#include "data/project_file.h"
#include "data/text_lines.h"
#include "data/txt_reader.h"

namespace kaldren {

namespace {

void readKsdbBytes(std::string bytes, const std::string& path, char decSep, DataTable& t) {
  readKsdb(decodeText(std::move(bytes), path), decSep, t, path);
}

// The separator stays unnamed because readTxt takes none; the parameter is there so the function
// fits Reader::read.
void readTxtBytes(std::string bytes, const std::string& path, char, DataTable& t) {
  readTxt(decodeText(std::move(bytes), path), t, path);
}

// Read with the settings its text shows, as the command line opens it (the open dialog
// asks them first).
void readCsvBytes(std::string bytes, const std::string& path, char, DataTable& t) {
  // Taken before the move below, which leaves the string's size unspecified; readCsv gets the size
  // of the file, not of the decoded text.
  const size_t fileBytes = bytes.size();
  const std::string text = decodeText(std::move(bytes), path);
  readCsv(text, detectCsvSettings(text), t, path, fileBytes);
}

void readCsvPath(const std::string& path, char, DataTable& t) { readCsvFile(path, t); }
void readTxtPath(const std::string& path, char, DataTable& t) { readTxtFile(path, t); }

// A workbook and a project are named in messages without their folder: they must fit a
// message box.
void readWorkbookBytes(std::string bytes, const std::string& path, char decSep, DataTable& t) {
  readWorkbook(bytes, decSep, t, extractFileName(path));
}

// The returned header is dropped, so a caller coming through the table gets the cells but not the
// schedule and phase records.
void readProjectBytes(std::string bytes, const std::string& path, char decSep, DataTable& t) {
  (void)readProject(decodeText(std::move(bytes), path), decSep, t, extractFileName(path));
}

void readProjectPath(const std::string& path, char decSep, DataTable& t) {
  (void)readProjectFile(path, decSep, t);
}

// kind, CLI name, stored name, extensions, filter label, open filter, own text, extra
// rows, read, read from the file.
constexpr Reader kReaders[] = {
    {FileKind::Ksdb, "ksdb", "Ksdb", ".ksdb .KSDB", "KALDREN system data base", 2, true, 0,
     readKsdbBytes, readKsdbFile},
    {FileKind::Txt, "txt", "Txt", ".txt .TXT", "TXT", 3, true, 0, readTxtBytes, readTxtPath},
    {FileKind::Csv, "csv", "Csv", ".csv .CSV .tsv .TSV", "CSV (*.csv)", 4, false, 0, readCsvBytes,
     readCsvPath},
    {FileKind::Excel, "excel", "Excel", ".xls .XLS .xlsx .XLSx", "Excel files", 1, false, 2,
     readWorkbookBytes, readWorkbookFile},
    {FileKind::Project, "ksp", "Project", ".ksp .KSP", "KALDREN system project(*.ksp)", 0, false, 0,
     readProjectBytes, readProjectPath},
};

// Calls `each` with every extension of `list`.
template <class Each>
void forEachExtension(std::string_view list, Each each) {
  size_t from = 0;
  while (from < list.size()) {
    // The last piece has no space after it, so npos is cut to the list's size. For ".xls .XLS" the
    // pieces end at 4 and 9, and from = 10 then stops the loop.
    const size_t end = std::min(list.find(' ', from), list.size());
    if (end > from) each(list.substr(from, end - from));
    from = end + 1;
  }
}

// A single ASCII capital is enough to fail, so ".XLSx" gives no dialog pattern.
bool lowerCase(std::string_view ext) {
  return std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

template <class Match>
const Reader* findReader(Match match) {
  const auto it = std::find_if(std::begin(kReaders), std::end(kReaders), match);
  return it == std::end(kReaders) ? nullptr : &*it;
}

}  // namespace

std::span<const Reader> readers() { return kReaders; }

const Reader* readerOf(FileKind kind) {
  return findReader([&](const Reader& r) { return r.kind == kind; });
}

const Reader* readerOfPath(std::string_view path) {
  const std::string ext = extractFileExt(path);
  if (ext.empty()) return nullptr;
  return findReader([&](const Reader& r) {
    bool found = false;
    // Whole extensions are compared, so ".xls" does not match inside ".xlsx"; the or keeps an
    // earlier hit while the remaining pieces are visited.
    forEachExtension(r.extensions, [&](std::string_view e) { found = found || e == ext; });
    return found;
  });
}

const Reader* readerOfCliName(std::string_view name) {
  return findReader([&](const Reader& r) { return r.cliName == name; });
}

const Reader* readerOfStoredName(std::string_view name) {
  return findReader([&](const Reader& r) { return r.storedName == name; });
}

FileKind readerOfOpenFilter(int index) {
  const Reader* r =
      findReader([&](const Reader& x) { return x.openFilter > 0 && x.openFilter == index; });
  return r ? r->kind : FileKind::None;
}

std::string dialogFilter(const Reader& reader) {
  std::string patterns;
  forEachExtension(reader.extensions, [&](std::string_view e) {
    if (!lowerCase(e)) return;
    if (!patterns.empty()) patterns += ';';
    patterns += '*';
    patterns += e;
  });
  return std::string(reader.filterLabel) + '|' + patterns;
}

std::string openDataFilter() {
  std::string filter;
  // Stops at the first place no row holds, so places must run from 1 without a gap, or the later
  // filters vanish.
  for (int place = 1;; ++place) {
    const Reader* r = findReader([&](const Reader& x) { return x.openFilter == place; });
    if (!r) return filter;
    if (!filter.empty()) filter += '|';
    filter += dialogFilter(*r);
  }
}

std::string extensionList(const std::function<bool(const Reader&)>& which) {
  std::string list;
  for (const Reader& r : kReaders) {
    if (!which(r)) continue;
    forEachExtension(r.extensions, [&](std::string_view e) {
      if (!list.empty()) list += ", ";
      list += e;
    });
  }
  return list;
}

std::string cliNameList(std::string_view between, std::string_view last) {
  std::string list;
  const size_t n = std::size(kReaders);
  for (size_t i = 0; i < n; ++i) {
    // With ", " and " or " the five rows give "ksdb, txt, csv, excel or ksp".
    if (i > 0) list += i + 1 == n && !last.empty() ? last : between;
    list += kReaders[i].cliName;
  }
  return list;
}

void readTableFile(const std::string& path, FileKind kind, char decSep, DataTable& table) {
  const Reader* r = readerOf(kind);
  // FileKind::None has no row, so this throws before the file is opened or the table touched.
  if (!r) throw Error("No reader for \"" + path + "\": its extension selects none");
  r->readFile(path, decSep, table);
}

}  // namespace kaldren
