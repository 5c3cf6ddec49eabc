#include "qt/disk_files.h"

#include <filesystem>

#include "data/file_write.h"
#include "data/text_lines.h"

namespace kaldren::qt {

bool DiskFiles::fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string DiskFiles::readFile(const std::string& path) { return readFileBytes(path); }

void DiskFiles::writeFile(const std::string& path, const std::string& bytes) {
  writeFileReplacing(path, bytes);
}

}  // namespace kaldren::qt
