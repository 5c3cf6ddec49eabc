#pragma once
// A main window over scripted platform services, for the window's and the pages' tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "data/text_lines.h"
#include "support/memory_settings.h"
#include "support/scripted_platform.h"

namespace kaldren::testing {

// A main window over scripted services, created (and optionally shown) as the program
// does it.
// Where the harness's program lies: its language files and help pages go below it.
inline constexpr const char* kProgramDir = "/opt/kaldren/";

struct Harness {
  ScriptedMessages messages;
  ScriptedWindows windows;
  ScriptedDialogs dialogs;
  MemoryFiles files;
  ScriptedShell shell;
  MemorySettings settings;  // no key unless a test gives it one
  ScriptedCharts charts;
  ScriptedClipboard clipboard;
  model::Services services;
  ProgramContext context;
  model::Dispatcher dispatcher{messages};
  std::unique_ptr<TForm1> form;
  // Makes the window when set (a test's own kind of main window); a TForm1 otherwise.
  std::function<std::unique_ptr<TForm1>(model::Services&, model::Dispatcher&, ProgramContext)>
      makeForm;

  explicit Harness(std::vector<std::string> args = {}, char decSep = '.') {
    services.messages = &messages;
    services.windows = &windows;
    services.dialogs = &dialogs;
    services.files = &files;
    services.shell = &shell;
    context.programDir = kProgramDir;
    services.settings = &settings;
    services.charts = &charts;
    services.clipboard = &clipboard;
    context.decimalSeparator = decSep;
    context.args = std::move(args);
  }
  // Lines joined with CR LF, as a file.
  static std::string lines(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
  }
  TForm1& create();         // constructs the window and runs its creation
  TForm1& createAndShow();  // ... and its first showing, with page sizes set
  // Opens `path` through "Open data base" with the given filter (2 .ksdb, 3 .txt).
  void open(const std::string& path, int filter);
};

}  // namespace kaldren::testing
