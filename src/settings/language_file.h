#pragma once
// The language files beside the program, "Languages/Eng.ln" and "Languages/Rus.ln": one
// caption per line, numbered from 0, each line's whole text (blanks included) the
// caption. The encoding comes from a byte-order mark (UTF-8, UTF-16 LE or BE); a file
// without one is read as the other text files are.
#include <string>
#include <vector>

#include "base/captions.h"
#include "model/services.h"

namespace kaldren {

// `programDir` (ending in '/', or empty) and the file of `code` ("Eng" or "Rus").
std::string languageFilePath(const std::string& programDir, const std::string& code);

// The file's lines. A file that cannot be read throws
// "Cannot open file "<path>". <the system's reason>".
std::vector<std::string> readLanguageFile(model::FileSystem& files, const std::string& path);

// `caption` where '&' marks no key (a hint, a window's or a dialog's title): the marker
// dropped, "&&" read as one '&'. "E&xit" is the menu item's text and "Exit" its hint.
std::string withoutKeyMarker(const std::string& caption);

// The lines as the captions ask for them: a line the file lacks fails with
// "List index out of bounds (<index>)".
class LanguageLines {
 public:
  explicit LanguageLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  const std::string& operator[](Caption c) const { return (*this)[lineOf(c)]; }
  // Any line by its index, the captions' or not.
  const std::string& operator[](size_t index) const;
  // The lines there are, for those who skip what a file lacks.
  const std::vector<std::string>& all() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace kaldren
