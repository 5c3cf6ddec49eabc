#pragma once
// A long file being read for the file commands, on a thread of its own: what the
// reading thread shares with the window's, and nothing else.
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "app/file_commands.h"

namespace kaldren {

struct FileCommands::LongRead {
  std::string path;
  CsvSettings settings;
  TableTiming timing;
  LongThen then = LongThen::Open;
  // The project opened on the table, when it is a project's data file.
  std::string projectPath;
  std::optional<LoadedProject> project;
  bool onData = false;  // a data file picked for a project without a table
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> done{0}, total{0};
  std::atomic<bool> ended{false};
  // Written by the reading thread before it sets `ended`; read here only after.
  std::optional<LongTable> table;
  std::exception_ptr failure;
  bool cancelled = false;
  // Last: it is joined first when the reading is dropped, after the cancel is set.
  std::jthread worker;
  ~LongRead() { cancel = true; }
};

}  // namespace kaldren
