/*
 * Finds a language file by its code, reads it into a capped list of decoded lines, and serves
 * those lines by checked index.
 */
#include "settings/language_file.h"

#include "base/error.h"
#include "data/text_lines.h"

namespace kaldren {

std::string languageFilePath(const std::string& programDir, const std::string& code) {
  return programDir + "Languages/" + code + ".ln";
}

std::vector<std::string> readLanguageFile(model::FileSystem& files, const std::string& path) {
  const std::string text = decodeText(files.readFile(path), path);
  std::vector<std::string> lines;
  LineSplitter split(text);
  std::string_view line;
  while (lines.size() < kLanguageFileLines && split.next(line)) lines.emplace_back(line);
  return lines;
}

std::string withoutKeyMarker(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // The character after a marker is copied unexamined, so "A&&B" gives "A&B"; a final '&' marks
    // nothing and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

const std::string& LanguageLines::operator[](size_t index) const {
  if (index >= lines_.size())
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return lines_[index];
}

}  // namespace kaldren
