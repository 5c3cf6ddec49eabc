#pragma once
// The settings store as a file per user, in the registry editor's export format (see
// reg_file.h): ${XDG_CONFIG_HOME:-$HOME/.config}/SoftWare/Kaldren System.reg. The file
// is the key: the program reads and writes it but never creates it (the installer, or
// the set-up script, does).
#include <string>

#include "data/file_write.h"
#include "model/settings_store.h"

namespace kaldren {

class RegFileStore : public model::SettingsStore {
 public:
  // Writes go through `ops` (tests pass calls that fail).
  explicit RegFileStore(std::string path, FileOps& ops = systemFileOps())
      : path_(std::move(path)), ops_(&ops) {}
  const std::string& path() const { return path_; }

  bool keyExists() override;
  // The first read also removes the temporary files that killed writes left beside the
  // file (removeLeftoverTemporaryFiles), as the program starts.
  model::SettingsValues readKey() override;
  // Writes a new file beside the old one and renames it over it (writeFileReplacing),
  // so a failed write leaves the old file whole. A symbolic link is followed, and the
  // file keeps its permissions.
  void writeKey(const model::SettingsValues& values) override;

 private:
  std::string readBytes();
  std::string path_;
  FileOps* ops_;
  bool leftoversRemoved_ = false;
};

// Where the settings file of the current user is; empty when neither XDG_CONFIG_HOME
// nor HOME names a folder.
std::string userSettingsPath();

}  // namespace kaldren
