#include "data/text_reader.h"

#include "base/error.h"
#include "data/ksdb_reader.h"
#include "data/txt_reader.h"

namespace kaldren {

TextReader readerForExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return TextReader::None;
  const std::string_view ext = name.substr(dot);
  if (ext == ".ksdb" || ext == ".KSDB") return TextReader::Ksdb;
  if (ext == ".txt" || ext == ".TXT") return TextReader::Txt;
  return TextReader::None;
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
  throw Error("No text reader for \"" + path + "\": its extension is neither .ksdb nor .txt");
}

}  // namespace kaldren
