#pragma once
// Which reader a file's name selects, for the window's start-up and the command line
// alike. The forms are compared exactly, as the program always has: "XLSX" or "Txt"
// select none.
#include <string_view>

namespace kaldren {

enum class FileKind { None, Excel, Project, Ksdb, Txt, Csv };

// ".xls", ".XLS", ".xlsx", ".XLSx" Excel; ".ksp", ".KSP" a project; ".ksdb", ".KSDB" a
// text database; ".txt", ".TXT" plain text; ".csv", ".CSV", ".tsv", ".TSV" delimited
// text. The extension runs from the name's last
// point, the point included.
FileKind fileKindOf(std::string_view path);

}  // namespace kaldren
