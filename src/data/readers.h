#pragma once
// Every reader of a table file, one row each: what chooses it (a file's extension, a
// filter of "Open data base", the name kaldren-cli takes, the name the recent files
// store) and how it reads. The window, its recent files and the command line list the
// readers from here; none of them names a reader's extensions itself.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "data/data_table.h"
#include "data/file_kind.h"

namespace kaldren {

struct Reader {
  FileKind kind = FileKind::None;
  // The name kaldren-cli table --reader takes.
  std::string_view cliName;
  // The name the recent files store beside a path in the settings key.
  std::string_view storedName;
  // The extensions that select it, separated by spaces, each in every exact form it is
  // taken in (".Txt" selects nothing). The lower-case forms are a dialog's patterns.
  std::string_view extensions;
  // Its name in a file dialog's filter.
  std::string_view filterLabel;
  // Its place among the filters of "Open data base", from 1; 0 where it is not there.
  int openFilter = 0;
  // One of the program's own text formats, the only ones kaldren-cli five reads.
  bool ownText = false;
  // Empty rows the Data Base grid shows below the table it read.
  int shownExtraRows = 0;
  // Fills `table` (expected empty) from the bytes the window's file service gave for
  // `path`, naming the file in messages as the window does.
  void (*read)(std::string bytes, const std::string& path, char decSep, DataTable& table) = nullptr;
  // Fills `table` (expected empty) from the file at `path`, as kaldren-cli reads it.
  void (*readFile)(const std::string& path, char decSep, DataTable& table) = nullptr;
};

// The readers in the order the command line lists them.
std::span<const Reader> readers();
// The reader of `kind`; nullptr for None.
const Reader* readerOf(FileKind kind);
// The reader whose extensions hold the name's, from its last point (the point
// included); nullptr for any other name.
const Reader* readerOfPath(std::string_view path);
// The reader kaldren-cli calls `name`; nullptr for another name.
const Reader* readerOfCliName(std::string_view name);
// The reader stored as `name` (compared exactly); nullptr for another name.
const Reader* readerOfStoredName(std::string_view name);
// The reader of filter `index` of "Open data base" (from 1); None past its filters.
FileKind readerOfOpenFilter(int index);

// The filter entry of one reader: "<label>|*.ext;*.ext2" (its lower-case extensions).
std::string dialogFilter(const Reader& reader);
// The filters of "Open data base", in their places.
std::string openDataFilter();
// The extensions of the readers `which` takes, in order: ".ksdb, .KSDB, .txt, ...".
std::string extensionList(const std::function<bool(const Reader&)>& which);
// The command line's names of all readers, each followed by `between`, the last by
// nothing and the one before it by `last` when given: "ksdb|txt|..." or "ksdb, txt ... or ksp".
std::string cliNameList(std::string_view between, std::string_view last = {});

// Reads the file at `path` with the reader of `kind`, as kaldren-cli does; throws Error
// naming the file for None.
void readTableFile(const std::string& path, FileKind kind, char decSep, DataTable& table);

}  // namespace kaldren
