#pragma once
// The data and project files opened last, most recent first, as the "File" menu lists
// them. They are kept in the settings key beside the options, as text values of their
// own that the options never read or write:
//
//   "RecentFile1" .. "RecentFile8"              the paths, most recent first
//   "RecentFileReader1" .. "RecentFileReader8"  the reader each was opened with
//                                               (its stored name in data/readers.h)
//
// A file opened through "Open data base" is read by the filter chosen, not by its name,
// so the reader goes with the path and the file opens again the way it was opened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/file_kind.h"
#include "model/settings_store.h"

namespace kaldren {

struct RecentFile {
  std::string path;
  FileKind reader = FileKind::None;
  bool operator==(const RecentFile&) const = default;
};

class RecentFiles {
 public:
  static constexpr size_t kMax = 8;

  const std::vector<RecentFile>& entries() const { return entries_; }
  // `file` goes first; an entry of the same path goes from further down, and the list
  // keeps its eight most recent. A file without a reader is not listed.
  void add(RecentFile file);
  // Takes the entry of `path` off; false when there is none.
  bool remove(const std::string& path);

  // The list the key holds (names matched without regard to case). Slots are read in
  // order; an empty one, or one that is no text, is skipped; a path listed twice is kept
  // where it comes first. A reader the key does not name (or names wrongly) is told by
  // the file's extension, as on the command line; an entry that neither gives is left
  // out.
  void load(const model::SettingsValues& values);
  // All eight slots of both names, those past the list's end as empty texts, so a list
  // that got shorter leaves nothing of what it was.
  model::SettingsValues values() const;

 private:
  std::vector<RecentFile> entries_;
};

// The reader's name in the key; empty for None.
std::string readerName(FileKind reader);
// The reader of a stored name; nothing for a name the program has no reader of.
std::optional<FileKind> readerOfName(std::string_view name);

}  // namespace kaldren
