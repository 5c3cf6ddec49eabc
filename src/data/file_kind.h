#pragma once
// The kinds of table file the program reads; data/readers.h holds what each is.
#include <string_view>

namespace kaldren {

enum class FileKind { None, Excel, Project, Ksdb, Txt, Csv };

// The kind a file's name selects by its extension (from the name's last point, the
// point included), compared exactly as the readers list them: "XLSX" or "Txt" select
// none. For the window's start-up, drop and recent files and the command line alike.
FileKind fileKindOf(std::string_view path);

}  // namespace kaldren
