#pragma once
// The real file system for the program's logic.
#include "data/file_write.h"
#include "model/services.h"

namespace kaldren::qt {

class DiskFiles : public model::FileSystem {
 public:
  // Whole-file writes go through `ops` (the system's calls unless given; tests make them
  // fail).
  explicit DiskFiles(FileOps& ops = systemFileOps()) : ops_(&ops) {}

  // True for an existing regular file (or a link to one); a folder is no file.
  bool fileExists(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::string readFileHead(const std::string& path, size_t bytes) override;
  std::optional<Stamp> fileStamp(const std::string& path) override;
  void writeFile(const std::string& path, const std::string& bytes) override;
  void writeFileFrom(const std::string& path,
                     const std::function<std::string_view()>& next) override;
  void removeFile(const std::string& path) override;
  // From the working folder, with "." and ".." taken out; links are kept as named.
  std::string absolutePath(const std::string& path) override;

 private:
  FileOps* ops_;
};

}  // namespace kaldren::qt
