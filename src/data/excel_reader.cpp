/*
 * Tells an .xlsx package from an .xls file by its first bytes and has excel::readThroughModule
 * build the table. One entry point passes it bytes already in memory, the other an open descriptor
 * and the file's size. Both build into a local table and move it to the caller's last, so an
 * exception on the way leaves that one untouched.
 */
#include "data/excel_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "data/excel_sheet.h"
#include "data/ksdb_reader.h"
#include "data/text_lines.h"
#include "data/workbook_module.h"

namespace kaldren {

namespace {

constexpr unsigned char kCompoundFileMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// The size test comes first, so memcmp never reads past a short input: 3 bytes against a 4-byte
// signature is simply no match.
bool startsWith(std::string_view bytes, const void* magic, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

void readWorkbook(std::string_view bytes, char decSep, DataTable& table, std::string_view source,
                  const ExcelLimits& limits) {
  DataTable read;
  // A zip with entries begins with 03 04; one with none begins directly with its end record, 05
  // 06.
  if (startsWith(bytes, "PK\x03\x04", 4) || startsWith(bytes, "PK\x05\x06", 4)) {
    read = excel::readThroughModule(excel::WorkbookKind::Xlsx, bytes, decSep, source, limits);
  } else if (startsWith(bytes, kCompoundFileMagic, sizeof kCompoundFileMagic)) {
    read = excel::readThroughModule(excel::WorkbookKind::Xls, bytes, decSep, source, limits);
  } else if (bytes.empty()) {
    excel::fail(source, "the file is empty, not an Excel workbook");
  } else {
    excel::fail(source,
                "it is not an Excel workbook (neither an .xlsx package nor an Excel 97-2003 "
                ".xls file)");
  }
  table = std::move(read);
}

void readWorkbookFile(const std::string& path, char decSep, DataTable& table) {
  struct stat st {};
  // Closes the descriptor on the early return and on exceptions too.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } file{openFileForReading(path, st)};
  char head[8];
  ssize_t n;
  do {
    n = ::pread(file.fd, head, sizeof head, 0);
  } while (n < 0 && errno == EINTR);
  // A failed read gives an empty view, which matches no signature and so takes the last branch
  // below.
  const std::string_view start(head, n > 0 ? static_cast<size_t>(n) : 0);
  excel::WorkbookKind kind;
  if (startsWith(start, "PK\x03\x04", 4) || startsWith(start, "PK\x05\x06", 4)) {
    kind = excel::WorkbookKind::Xlsx;
  } else if (startsWith(start, kCompoundFileMagic, sizeof kCompoundFileMagic)) {
    kind = excel::WorkbookKind::Xls;
  } else {
    // No workbook, or none that could be read: refused as its bytes are.
    readWorkbook(readFileBytes(path), decSep, table, path);
    return;
  }
  // The workbook's parts are read from the file as they are needed, so that its
  // compressed bytes are never held whole beside the table.
  DataTable read = excel::readThroughModule(kind, {}, decSep, path, ExcelLimits{}, file.fd,
                                            static_cast<uint64_t>(st.st_size));
  // Must precede the move, so that a table read from a changing file is dropped.
  checkFileUnchanged(file.fd, st, path);
  table = std::move(read);
}

}  // namespace kaldren
