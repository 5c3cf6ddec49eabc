#include "qt/disk_files.h"

#include <filesystem>

#include "data/text_lines.h"

namespace kaldren::qt {

bool DiskFiles::fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string DiskFiles::readFile(const std::string& path) { return readFileBytes(path); }

void DiskFiles::writeFile(const std::string& path, const std::string& bytes) {
  writeFileReplacing(path, bytes, *ops_);
}

void DiskFiles::writeFileFrom(const std::string& path,
                              const std::function<std::string_view()>& next) {
  writeFileReplacing(path, next, *ops_);
}

void DiskFiles::removeFile(const std::string& path) { removeFileIfThere(path, *ops_); }

std::string DiskFiles::absolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return full.lexically_normal().string();
}

}  // namespace kaldren::qt
