/*
 * Turns the list of recent files into named text values of the settings key and back, and keeps it
 * in order in between. values() writes the slots that load() reads, both through the same two name
 * builders, so a change to a name affects both directions. add() leans on remove() to hold each
 * path once; load() checks for that itself.
 */
#include "settings/recent_files.h"

#include <algorithm>
#include <map>

#include "data/readers.h"
#include "settings/settings_key.h"

namespace kaldren {

using model::SettingsValue;

namespace {

// Slots count from 0 here and from 1 in the key: slot 0 is "RecentFile1", slot 7 "RecentFile8".
std::string pathName(size_t slot) { return "RecentFile" + std::to_string(slot + 1); }
std::string readerValueName(size_t slot) { return "RecentFileReader" + std::to_string(slot + 1); }

}  // namespace

std::string readerName(FileKind reader) {
  const Reader* r = readerOf(reader);
  return r ? std::string(r->storedName) : std::string();
}

std::optional<FileKind> readerOfName(std::string_view name) {
  const Reader* r = readerOfStoredName(name);
  if (!r) return std::nullopt;
  return r->kind;
}

void RecentFiles::add(RecentFile file) {
  if (file.path.empty() || file.reader == FileKind::None) return;
  // Removed before the insert, so reopening a listed file takes its new reader and pushes nothing
  // off a full list.
  remove(file.path);
  entries_.insert(entries_.begin(), std::move(file));
  if (entries_.size() > kMax) entries_.resize(kMax);
}

bool RecentFiles::remove(const std::string& path) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const RecentFile& f) { return f.path == path; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void RecentFiles::load(const model::SettingsValues& values) {
  // A name given twice holds its later value, as the options read it.
  std::map<std::string, const SettingsValue*> byName;
  // The map points into `values`, so it must not outlive this call.
  for (const auto& [name, v] : values) byName[foldValueName(name)] = &v;
  auto text = [&](const std::string& name) -> std::string {
    const auto it = byName.find(foldValueName(name));
    if (it == byName.end() || it->second->type != SettingsValue::Type::Text) return {};
    return it->second->text;
  };
  entries_.clear();
  for (size_t slot = 0; slot < kMax; ++slot) {
    RecentFile f;
    f.path = text(pathName(slot));
    if (f.path.empty()) continue;
    const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const RecentFile& e) { return e.path == f.path; });
    // Compared with accepted entries only: a path dropped for want of a reader can still come in
    // from a later slot.
    if (listed) continue;
    f.reader = readerOfName(text(readerValueName(slot))).value_or(fileKindOf(f.path));
    if (f.reader == FileKind::None) continue;
    entries_.push_back(std::move(f));
  }
}

model::SettingsValues RecentFiles::values() const {
  model::SettingsValues out;
  for (size_t slot = 0; slot < kMax; ++slot) {
    const bool used = slot < entries_.size();
    // With two entries, slots 2 to 7 are written empty, and load() skips them.
    out.emplace_back(pathName(slot), SettingsValue::ofText(used ? entries_[slot].path : ""));
    out.emplace_back(readerValueName(slot),
                     SettingsValue::ofText(used ? readerName(entries_[slot].reader) : ""));
  }
  return out;
}

}  // namespace kaldren
