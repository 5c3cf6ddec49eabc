/*
 * Answers queries with the standard library and stat(), and hands whole reads, writes and removal
 * to shared helpers; only writes and removal go through ops_.
 */
#include "qt/disk_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "data/text_lines.h"

namespace kaldren::qt {

bool DiskFiles::fileExists(const std::string& path) {
  // Taking the error code keeps a failed lookup from throwing; it counts as no file.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string DiskFiles::readFile(const std::string& path) { return readFileBytes(path); }

std::string DiskFiles::readFileHead(const std::string& path, size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  // What cannot be opened as a file is told as a whole read tells it.
  if (!fileExists(path) || !in) return readFileBytes(path);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  // A short file ends the read early: with 100 bytes asked of 30, gcount() is 30 and the zero
  // padding goes.
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

std::optional<model::FileSystem::Stamp> DiskFiles::fileStamp(const std::string& path) {
  struct stat st {};
  if (!fileExists(path) || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  // The time in nanoseconds, widened before multiplying: 2 s and 5 ns give 2'000'000'005.
  return Stamp{static_cast<uint64_t>(st.st_size),
               static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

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
  // Works on the text alone: "/a/link/../b" becomes "/a/b" wherever link points.
  return full.lexically_normal().string();
}

}  // namespace kaldren::qt
