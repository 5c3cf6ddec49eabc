#pragma once
// Platform services for tests: messages are recorded, dialogs answer from a script,
// files live in memory. Model objects only, so the model's own tests use them too.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "model/dialogs.h"
#include "model/form.h"
#include "model/services.h"
#include "model/settings_store.h"

namespace kaldren::testing {

struct ScriptedMessages : model::MessageService {
  std::vector<std::string> errors, infos;
  void showError(const std::string& text) override { errors.push_back(text); }
  void showInfo(const std::string& text) override { infos.push_back(text); }
  void clear() {
    errors.clear();
    infos.clear();
  }
};

struct ScriptedWindows : model::WindowService {
  std::vector<std::string> modalShown;  // captions, in order
  std::vector<std::string> modalClosed;
  std::vector<int> sleeps;
  bool terminated = false;
  void showModal(model::Form& f) override { modalShown.push_back(f.caption()); }
  void closeModal(model::Form& f) override { modalClosed.push_back(f.caption()); }
  void terminate() override { terminated = true; }
  void sleepMs(int ms) override { sleeps.push_back(ms); }
};

// Each open dialog takes the next answer: a file name and the filter chosen, or
// nothing (cancel).
struct ScriptedDialogs : model::FileDialogService {
  struct Answer {
    std::string fileName;
    int filterIndex = 1;
  };
  std::deque<std::optional<Answer>> answers;
  int openCount = 0;
  bool execute(model::OpenDialog& d) override {
    ++openCount;
    return answer(d);
  }
  bool execute(model::SaveDialog& d) override { return answer(d); }

 private:
  template <class Dialog>
  bool answer(Dialog& d) {
    if (answers.empty()) return false;
    const std::optional<Answer> a = answers.front();
    answers.pop_front();
    if (!a) return false;
    d.fileName = a->fileName;
    d.filterIndex = a->filterIndex;
    return true;
  }
};

struct MemoryFiles : model::FileSystem {
  std::map<std::string, std::string> files;
  bool fileExists(const std::string& p) override { return files.count(p) > 0; }
  std::string readFile(const std::string& p) override {
    auto it = files.find(p);
    if (it == files.end())
      throw Error("Cannot open file \"" + p + "\". No such file or directory");
    return it->second;
  }
  void writeFile(const std::string& p, const std::string& bytes) override { files[p] = bytes; }
};

// A settings key in memory. Absent until a test says it exists; writes are recorded
// (one entry per close of the key) and can be made to fail.
struct MemorySettings : model::SettingsStore {
  bool exists = false;
  model::SettingsValues values;
  std::vector<model::SettingsValues> writes;
  int reads = 0;
  bool failWrites = false;

  bool keyExists() override { return exists; }
  model::SettingsValues readKey() override {
    ++reads;
    return values;
  }
  void writeKey(const model::SettingsValues& vs) override {
    if (failWrites) throw Error("Cannot write file \"settings\". Read-only file system");
    writes.push_back(vs);
    for (const auto& [name, v] : vs) {
      auto* held = find(name);
      if (held)
        *held = v;
      else
        values.emplace_back(name, v);
    }
  }

  // Helpers for tests: the key with these values; a value read back by any spelling.
  void holds(model::SettingsValues vs) {
    exists = true;
    values = std::move(vs);
  }
  model::SettingsValue* find(const std::string& name) {
    for (auto& [n, v] : values)
      if (fold(n) == fold(name)) return &v;
    return nullptr;
  }

 private:
  static std::string fold(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
};

}  // namespace kaldren::testing
