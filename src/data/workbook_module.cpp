/*
 * Loads the workbook module on first use and calls its one entry through a cached pointer. The
 * entry reports failures as a number and a message, and readThroughModule turns these back into
 * exceptions on this side.
 */
#include "data/workbook_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>

#include "base/error.h"
#include "data/excel_sheet.h"

namespace kaldren::excel {

namespace {

// The entry, once the module is loaded; an empty one and the loader's reason when it
// could not be. The module stays loaded: tables it filled free their memory later.
KaldrenReadWorkbookFn* entry(std::string& why) {
  static std::mutex loading;
  static KaldrenReadWorkbookFn* loaded = nullptr;
  // Held through the load, so threads reading their first workbooks at once load it one after the
  // other. A failure is not kept: the next call tries again.
  const std::lock_guard<std::mutex> lock(loading);
  if (loaded) return loaded;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A program at /opt/app/bin/tool gives /opt/app/bin/libkaldren_workbooks.so; if the link cannot
  // be read, the bare name leaves the search to the loader.
  const std::string path =
      ec ? std::string(kWorkbookModule) : (self.parent_path() / kWorkbookModule).string();
  // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* error = ::dlerror();
    why = error ? error : path;
    return nullptr;
  }
  loaded = reinterpret_cast<KaldrenReadWorkbookFn*>(::dlsym(module, "kaldren_read_workbook"));
  if (!loaded) why = path + " has no workbook reader";
  return loaded;
}

}  // namespace

DataTable readThroughModule(WorkbookKind kind, std::string_view bytes, char decSep,
                            std::string_view source, const ExcelLimits& limits, int fd,
                            uint64_t fileSize) {
  std::string why;
  KaldrenReadWorkbookFn* read = entry(why);
  if (!read) fail(source, "the workbook reader could not be loaded (" + why + ")");
  DataTable table;
  std::string message;
  // `table` and `message` belong to this frame; the module fills them through the pointers.
  switch (read(static_cast<int>(kind), bytes.data(), bytes.size(), fd, fileSize, decSep,
               source.data(), source.size(), &limits, &table, &message)) {
    case 0:
      return table;
    case 1:
      throw Error(message);
    case 2:
      throw std::bad_alloc();
    default:
      throw std::runtime_error(message);
  }
}

}  // namespace kaldren::excel
