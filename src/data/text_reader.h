#pragma once
// Which of the two text readers a file name selects. The program matches extensions
// exactly and case-sensitively, in the two forms it has always recognised: a
// "data.Txt" selects nothing.
#include <string>
#include <string_view>

#include "data/data_table.h"

namespace kaldren {

enum class TextReader { None, Ksdb, Txt };

// ".ksdb" or ".KSDB" gives Ksdb, ".txt" or ".TXT" gives Txt, anything else None. The
// extension runs from the last point of the file name, the point included.
TextReader readerForExtension(std::string_view path);

// Reads the file at `path` into `table` (expected empty) with `reader`; throws Error
// for TextReader::None, naming the file.
void readTextTableFile(const std::string& path, TextReader reader, char decSep, DataTable& table);

}  // namespace kaldren
