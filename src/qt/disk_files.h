#pragma once
// The real file system for the program's logic.
#include "model/services.h"

namespace kaldren::qt {

class DiskFiles : public model::FileSystem {
 public:
  // True for an existing regular file (or a link to one); a folder is no file.
  bool fileExists(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  void writeFile(const std::string& path, const std::string& bytes) override;
  // From the working folder, with "." and ".." taken out; links are kept as named.
  std::string absolutePath(const std::string& path) override;
};

}  // namespace kaldren::qt
