#pragma once
// Platform services for tests: messages are recorded, dialogs answer from a script,
// files live in memory. Model objects only, so the model's own tests use them too.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "model/chart.h"
#include "model/dialogs.h"
#include "model/form.h"
#include "model/services.h"

namespace kaldren::testing {

struct ScriptedMessages : model::MessageService {
  std::vector<std::string> errors, infos, questions;
  // The answers to the questions to come, in order; No once they run out.
  std::deque<bool> answers;
  // What the program shows beside an error, looked at while the message is up.
  std::function<void(const std::string&)> whileError;
  void showError(const std::string& text) override {
    errors.push_back(text);
    if (whileError) whileError(text);
  }
  void showInfo(const std::string& text) override { infos.push_back(text); }
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  // The answers to the Yes, No or Cancel questions to come, in order; No once they run
  // out. Their texts join `questions`.
  std::deque<Answer> choices;
  Answer askYesNoCancel(const std::string& text) override {
    questions.push_back(text);
    if (choices.empty()) return Answer::No;
    const Answer a = choices.front();
    choices.pop_front();
    return a;
  }
  // The button texts the program last gave.
  ButtonCaptions buttons;
  void setButtonCaptions(const ButtonCaptions& captions) override { buttons = captions; }
  void clear() {
    errors.clear();
    infos.clear();
    questions.clear();
  }
};

struct ScriptedWindows : model::WindowService {
  std::vector<std::string> modalShown;          // captions, in order
  std::vector<const model::Form*> modalClosed;  // the windows closeModal was asked to close
  std::vector<int> sleeps;
  bool terminated = false;
  // What the user does while a window is up (showModal returns when it has run).
  std::function<void(model::Form&)> whileShown;
  void showModal(model::Form& f) override {
    modalShown.push_back(f.caption());
    if (whileShown) whileShown(f);
  }
  void closeModal(model::Form& f) override { modalClosed.push_back(&f); }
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

// Records what the desktop was asked to open or start.
struct ScriptedShell : model::Shell {
  std::vector<std::string> documents, programs;
  void openDocument(const std::string& path) override { documents.push_back(path); }
  void startProgram(const std::string& path) override { programs.push_back(path); }
};

struct MemoryFiles : model::FileSystem {
  std::map<std::string, std::string> files;
  // Names that are there but are no files (a folder, a named pipe): reading one throws
  // the message given.
  std::map<std::string, std::string> notFiles;
  bool fileExists(const std::string& p) override { return files.count(p) > 0; }
  std::string readFile(const std::string& p) override {
    if (auto no = notFiles.find(p); no != notFiles.end()) throw Error(no->second);
    auto it = files.find(p);
    if (it == files.end()) throw Error("Cannot open file \"" + p + "\". No such file or directory");
    return it->second;
  }
  // Names refused for writing as read-only files are; and a write that fails part way
  // (a full disk) with the message given, the old file left as it was.
  std::set<std::string> readOnly;
  std::optional<std::string> writeFailure;
  int writes = 0;
  void writeFile(const std::string& p, const std::string& bytes) override {
    if (readOnly.count(p)) throw Error("Cannot write file \"" + p + "\". The file is read-only.");
    if (writeFailure) throw Error(*writeFailure);
    ++writes;
    files[p] = bytes;
  }
  // Names refused for removal, with the message given.
  std::map<std::string, std::string> unremovable;
  void removeFile(const std::string& p) override {
    if (auto no = unremovable.find(p); no != unremovable.end()) throw Error(no->second);
    files.erase(p);
  }
  // The pieces writes from a source were handed in, gathered for writeFile.
  int pieces = 0;
  void writeFileFrom(const std::string& p, const std::function<std::string_view()>& next) override {
    std::string bytes;
    for (std::string_view piece = next(); !piece.empty(); piece = next(), ++pieces) bytes += piece;
    writeFile(p, bytes);
  }
};

// Pictures and printing recorded: which charts, in which kind, how. A picture's bytes
// name its charts and kind ("Chart4+Chart5 as png"), so a test sees where they went.
struct ScriptedCharts : model::ChartOutput {
  struct Picture {
    std::string charts;  // their names joined by '+'
    model::PictureFormat format;
    model::PictureSize size;
    bool dark = false;  // drawn in the charts' dark look
  };
  struct Print {
    std::string chart;
    int margin;
    std::string title;
  };
  std::vector<Picture> pictures;
  std::vector<Print> prints;
  std::optional<std::string> failure;  // the platform's error, thrown by the next call
  using model::ChartOutput::picture;
  std::string picture(const std::vector<model::Chart*>& charts, model::PictureFormat format,
                      const model::PictureSize& size, bool dark) override;
  void print(model::Chart& chart, int marginPercent, const std::string& jobTitle) override;
};

}  // namespace kaldren::testing

namespace kaldren::testing {

inline std::string ScriptedCharts::picture(const std::vector<model::Chart*>& charts,
                                           model::PictureFormat format,
                                           const model::PictureSize& size, bool dark) {
  if (failure) throw Error(*failure);
  std::string names;
  for (const model::Chart* c : charts) names += (names.empty() ? "" : "+") + c->name();
  pictures.push_back({names, format, size, dark});
  static const char* const kinds[] = {"bmp", "png", "svg", "pdf"};
  return names + " as " + kinds[static_cast<int>(format)];
}

// The clipboard's picture, as the bytes it was given.
struct ScriptedClipboard : model::Clipboard {
  std::vector<std::string> pictures;
  void setPicture(const std::string& png) override { pictures.push_back(png); }
};

inline void ScriptedCharts::print(model::Chart& chart, int marginPercent,
                                  const std::string& jobTitle) {
  if (failure) throw Error(*failure);
  prints.push_back({chart.name(), marginPercent, jobTitle});
}

}  // namespace kaldren::testing
