#pragma once
// What the program asks of its platform: message boxes, modal windows, file dialogs,
// the file system, a blocking sleep and the settings store. The Qt program supplies
// real ones; tests supply scripted ones and read back what was shown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace kaldren::model {

class Chart;
class Form;
class SettingsStore;
struct OpenDialog;
struct SaveDialog;

class MessageService {
 public:
  virtual ~MessageService() = default;
  // An error box with one OK button (the program's default error handling).
  virtual void showError(const std::string& text) = 0;
  // A plain information box with one OK button.
  virtual void showInfo(const std::string& text) = 0;
  // A question with the buttons Yes and No; true for Yes. A platform that cannot ask
  // answers No, which leaves the program on the way it takes without the question.
  virtual bool askYesNo(const std::string& text) {
    (void)text;
    return false;
  }
  enum class Answer { Yes, No, Cancel };
  // The texts of the questions' buttons, in the language shown.
  struct ButtonCaptions {
    std::string yes = "Yes", no = "No", cancel = "Cancel";
  };
  virtual void setButtonCaptions(const ButtonCaptions& captions) { (void)captions; }
  // A question with the buttons Yes, No and Cancel. A platform that cannot ask answers
  // No, as it does a Yes-or-No question.
  virtual Answer askYesNoCancel(const std::string& text) {
    (void)text;
    return Answer::No;
  }
};

class WindowService {
 public:
  virtual ~WindowService() = default;
  // Shows the form modally; returns when it is closed.
  virtual void showModal(Form& form) = 0;
  // Closes a modal form (ends its showModal).
  virtual void closeModal(Form& form) = 0;
  // Ends the message loop at once, without closing the main window first.
  virtual void terminate() = 0;
  // Blocks the thread; no events are processed meanwhile.
  virtual void sleepMs(int ms) = 0;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Runs the dialog; on acceptance fills its FileName and FilterIndex and returns true.
  virtual bool execute(OpenDialog& dialog) = 0;
  virtual bool execute(SaveDialog& dialog) = 0;
};

// The desktop's shell: opens a document with its default program, starts a program.
// Neither waits for what it started, and a failure to start is not reported.
class Shell {
 public:
  virtual ~Shell() = default;
  // A page or file in the program the desktop chooses for it (the default browser for a
  // help page).
  virtual void openDocument(const std::string& path) = 0;
  // A program, with no parameters.
  virtual void startProgram(const std::string& path) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool fileExists(const std::string& path) = 0;
  // The file's bytes; throws kaldren::Error with a clear message when it cannot be read.
  virtual std::string readFile(const std::string& path) = 0;
  // The file's first `bytes` bytes (all of a shorter one), as readFile reads them. This
  // one reads the whole file; the disk's reads no further.
  virtual std::string readFileHead(const std::string& path, size_t bytes) {
    std::string all = readFile(path);
    if (all.size() > bytes) all.resize(bytes);
    return all;
  }
  // The file's size and modification time (ns since 1970); none when there is no such
  // file. This one reads the file for its size and knows no time (0).
  struct Stamp {
    uint64_t bytes = 0;
    int64_t modifiedNs = 0;
  };
  virtual std::optional<Stamp> fileStamp(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    return Stamp{readFile(path).size(), 0};
  }
  // Writes the bytes whole; throws kaldren::Error on failure.
  virtual void writeFile(const std::string& path, const std::string& bytes) = 0;
  // Writes the bytes `next` gives, a piece a call until an empty one, as writeFile
  // writes them. This one gathers them for writeFile; the disk's writes each piece as
  // it comes, never holding the whole file.
  virtual void writeFileFrom(const std::string& path,
                             const std::function<std::string_view()>& next) {
    std::string bytes;
    for (std::string_view piece = next(); !piece.empty(); piece = next()) bytes += piece;
    writeFile(path, bytes);
  }
  // Removes the file; one that is not there is no failure. Throws kaldren::Error when
  // it cannot be removed, and always on a file system that removes no files.
  virtual void removeFile(const std::string& path) {
    throw Error("Cannot remove file \"" + path + "\" here.");
  }
  // `path` as it names the same file from any working folder (a list of recent files
  // outlives the folder the program was started in). A file system without a working
  // folder gives it back as it is.
  virtual std::string absolutePath(const std::string& path) { return path; }
};

// The kinds of picture file the charts are saved as.
enum class PictureFormat { Bmp, Png, Svg, Pdf };

// The size of a picture in pixels and its resolution in dots per inch. The charts are
// laid out as on a screen of 96 dots per inch at the size the picture has there (its
// pixels times 96 / dpi) and drawn scaled up to it, so fonts and line widths grow with
// the resolution: at 300 the picture looks like the screen, only finer. No width or
// height: the charts' own on-screen size, at 96.
struct PictureSize {
  static constexpr int kScreenDpi = 96;
  int width = 0;
  int height = 0;
  int dpi = kScreenDpi;
  bool onScreen() const { return width <= 0 || height <= 0; }
  bool operator==(const PictureSize&) const = default;
};

// Pictures and paper of a chart as the screen shows it.
class ChartOutput {
 public:
  virtual ~ChartOutput() = default;
  // The file bytes of one picture of `charts` in their on-screen state, on white, each
  // where it stands relative to the others (a stack of charts comes out stacked as on
  // screen), of their on-screen size or of `size`; `dark` draws it in the charts' dark
  // look instead (the picture dialog's choice while "Dark charts" is on). Throws
  // kaldren::Error when it cannot be made.
  virtual std::string picture(const std::vector<Chart*>& charts, PictureFormat format,
                              const PictureSize& size, bool dark) = 0;
  std::string picture(const std::vector<Chart*>& charts, PictureFormat format,
                      const PictureSize& size = {}) {
    return picture(charts, format, size, false);
  }
  // Prints `chart` as one landscape page on the default printer, stretched to the
  // printable page less `marginPercent` of its size on each side, in a job titled
  // `jobTitle`; the printer's orientation is put back afterwards, also on failure.
  // Throws kaldren::Error when there is no printer or printing fails.
  virtual void print(Chart& chart, int marginPercent, const std::string& jobTitle) = 0;
};

// The desktop's clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Puts a picture on the clipboard, given as the bytes of a PNG file (as
  // ChartOutput::picture makes them), in place of what it held; throws kaldren::Error
  // when the bytes are no picture.
  virtual void setPicture(const std::string& png) = 0;
};

// Everything a window needs from outside, passed in once.
struct Services {
  MessageService* messages = nullptr;
  WindowService* windows = nullptr;
  FileDialogService* dialogs = nullptr;
  FileSystem* files = nullptr;
  // None: no key, as on a machine where it was never installed.
  SettingsStore* settings = nullptr;
  Shell* shell = nullptr;
  ChartOutput* charts = nullptr;
  // None: nothing can be copied.
  Clipboard* clipboard = nullptr;
};

}  // namespace kaldren::model
