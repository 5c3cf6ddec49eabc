// The recent files of the "File" menu: kept in the settings key, shown in the menu
// entries, opened again.
#include <algorithm>
#include <string>

#include "app/file_command_texts.h"
#include "app/file_commands.h"
#include "app/form1.h"
#include "base/error.h"
#include "data/file_names.h"
#include "settings/settings_key.h"

namespace kaldren {

using namespace file_texts;

namespace {

// A menu caption takes '&' as its key marker: a file name's own '&' is doubled.
std::string menuText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace

void FileCommands::loadRecentFiles() {
  model::SettingsStore* store = services_.settings;
  // A key that cannot be read lists nothing here, and the list is not written over it:
  // the options' load says what is wrong.
  if (store && store->keyExists()) {
    try {
      recent_.load(store->readKey());
    } catch (const Error&) {
      recent_ = RecentFiles();
      recentUnstored_ = true;
    }
  }
  showRecentFiles();
}

void FileCommands::addRecentFile(const std::string& path, FileKind reader) {
  recent_.add({services_.files->absolutePath(path), reader});
  showRecentFiles();
  storeRecentFiles();
}

void FileCommands::storeRecentFiles() {
  model::SettingsStore* store = services_.settings;
  // Without the key (or with one that could not be read) they last for this run.
  if (recentUnstored_ || !store || !store->keyExists()) return;
  SettingsKey key(*store);
  for (const auto& [name, value] : recent_.values()) key.writeString(name, value.text);
  try {
    key.close();
  } catch (const Error& e) {
    // The file is open; only the list could not be kept.
    services_.messages->showError(e.what());
  }
}

void FileCommands::showRecentFiles() {
  const auto& files = recent_.entries();
  for (size_t slot = 0; slot < form_.RecentFileActions.size(); ++slot) {
    model::Action& a = *form_.RecentFileActions[slot];
    if (slot >= files.size()) {
      a.setVisible(false);
      a.setCaption("");
      a.setHint("");
      continue;
    }
    const std::string& path = files[slot].path;
    const std::string name = extractFileName(path);
    // Two files of one name in different folders show their folders as well.
    const bool twin = std::count_if(files.begin(), files.end(), [&](const RecentFile& f) {
                        return extractFileName(f.path) == name;
                      }) > 1;
    // Built piece by piece: GCC 12 warns falsely on "&" + std::to_string(...) here.
    std::string caption(1, '&');
    caption += std::to_string(slot + 1);
    caption += ' ';
    caption += menuText(twin ? path : name);
    a.setCaption(caption);
    a.setHint(path);
    a.setVisible(true);
  }
}

void FileCommands::openRecentFile(size_t slot) {
  if (slot >= recent_.entries().size() || runs_.running() || runs_.held()) return;
  const RecentFile file = recent_.entries()[slot];
  if (!services_.files->fileExists(file.path)) {
    recent_.remove(file.path);
    showRecentFiles();
    storeRecentFiles();
    services_.messages->showError(filled(filesText(Caption::RecentGone), file.path));
    return;
  }
  openNamedFile(file.path, file.reader);
}

}  // namespace kaldren
