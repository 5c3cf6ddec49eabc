#pragma once
// Platform services for tests: messages are recorded, dialogs answer from a script,
// files live in memory (or on disk, when a test asks for the real file system).
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "base/error.h"
#include "data/text_lines.h"
#include "ui/dialogs.h"
#include "ui/services.h"

namespace kaldren::testing {

struct ScriptedMessages : ui::MessageService {
  std::vector<std::string> errors, infos;
  void showError(const std::string& text) override { errors.push_back(text); }
  void showInfo(const std::string& text) override { infos.push_back(text); }
  void clear() {
    errors.clear();
    infos.clear();
  }
};

struct ScriptedWindows : ui::WindowService {
  std::vector<std::string> modalShown;  // captions, in order
  std::vector<int> sleeps;
  bool terminated = false;
  void showModal(ui::Form& f) override { modalShown.push_back(f.caption()); }
  void closeModal(ui::Form&) override {}
  void terminate() override { terminated = true; }
  void sleepMs(int ms) override { sleeps.push_back(ms); }
};

// Each open dialog takes the next answer: a file name and the filter chosen, or
// nothing (cancel).
struct ScriptedDialogs : ui::FileDialogService {
  struct Answer {
    std::string fileName;
    int filterIndex = 1;
  };
  std::deque<std::optional<Answer>> answers;
  int openCount = 0;
  bool execute(ui::OpenDialog& d) override {
    ++openCount;
    return answer(d);
  }
  bool execute(ui::SaveDialog& d) override { return answer(d); }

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

struct MemoryFiles : ui::FileSystem {
  std::map<std::string, std::string> files;
  // Names that are there but are no files (a folder, a named pipe): reading one throws
  // the message given.
  std::map<std::string, std::string> notFiles;
  bool fileExists(const std::string& p) override { return files.count(p) > 0; }
  std::string readFile(const std::string& p) override {
    if (auto no = notFiles.find(p); no != notFiles.end()) throw Error(no->second);
    auto it = files.find(p);
    if (it == files.end())
      throw Error("Cannot open file \"" + p + "\". No such file or directory");
    return it->second;
  }
  void writeFile(const std::string& p, const std::string& bytes) override { files[p] = bytes; }
};

// A main window over scripted services, created (and optionally shown) as the program
// does it.
struct Harness {
  ScriptedMessages messages;
  ScriptedWindows windows;
  ScriptedDialogs dialogs;
  MemoryFiles files;
  ui::Services services;
  ui::Dispatcher dispatcher{messages};
  std::unique_ptr<TForm1> form;

  explicit Harness(std::vector<std::string> args = {}, char decSep = '.') {
    services.messages = &messages;
    services.windows = &windows;
    services.dialogs = &dialogs;
    services.files = &files;
    services.decimalSeparator = decSep;
    services.args = std::move(args);
  }
  // Lines joined with CR LF, as a file.
  static std::string lines(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
  }
  TForm1& create();          // constructs the window and runs its creation
  TForm1& createAndShow();   // ... and its first showing, with page sizes set
  // Opens `path` through "Open data base" with the given filter (2 .ksdb, 3 .txt).
  void open(const std::string& path, int filter);
};

}  // namespace kaldren::testing
