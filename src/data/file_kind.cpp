/*
 * Chooses a reader from the path's extension alone, without opening the file.
 */
#include "data/file_kind.h"

#include <string>

#include "data/file_names.h"

namespace kaldren {

FileKind fileKindOf(std::string_view path) {
  // For "a.csv.txt" this is ".txt", so Txt; without a point it is empty and ends as None.
  const std::string ext = extractFileExt(path);
  if (ext == ".XLS" || ext == ".xls" || ext == ".xlsx" || ext == ".XLSx") return FileKind::Excel;
  if (ext == ".ksp" || ext == ".KSP") return FileKind::Project;
  if (ext == ".ksdb" || ext == ".KSDB") return FileKind::Ksdb;
  if (ext == ".txt" || ext == ".TXT") return FileKind::Txt;
  if (ext == ".csv" || ext == ".CSV" || ext == ".tsv" || ext == ".TSV") return FileKind::Csv;
  return FileKind::None;
}

}  // namespace kaldren
