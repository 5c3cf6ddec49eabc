/*
 * Picks a reader from the kind of a file name, then runs the picked reader on the file; the caller
 * carries the TextReader from one step to the other.
 */
#include "data/text_reader.h"

#include "base/error.h"
#include "data/file_kind.h"
#include "data/ksdb_reader.h"
#include "data/txt_reader.h"

namespace kaldren {

TextReader readerForExtension(std::string_view path) {
  switch (fileKindOf(path)) {
    case FileKind::Ksdb:
      return TextReader::Ksdb;
    case FileKind::Txt:
      return TextReader::Txt;
    default:
      return TextReader::None;
  }
}

void readTextTableFile(const std::string& path, TextReader reader, char decSep, DataTable& table) {
  switch (reader) {
    case TextReader::Ksdb:
      return readKsdbFile(path, decSep, table);
    case TextReader::Txt:
      return readTxtFile(path, table);
    case TextReader::None:
      break;
  }
  // Both reader cases return, so None ends up here; decSep matters to the .ksdb reader alone.
  throw Error("No text reader for \"" + path + "\": its extension is neither .ksdb nor .txt");
}

}  // namespace kaldren
