#pragma once
// The two workbook readers live in a module of their own, libkaldren_workbooks.so beside
// the program, loaded the first time a workbook is read. The libraries they stand on
// (libgsf with GLib and GIO, libzip with its compression and crypto libraries, pugixml)
// took about 5 ms to load at every start of the program and of kaldren-cli, which reads
// a workbook far less often than it starts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/data_table.h"
#include "data/excel_reader.h"

namespace kaldren::excel {

enum class WorkbookKind { Xlsx = 0, Xls = 1 };

// The module's file name, looked for in the folder of the running program.
inline constexpr char kWorkbookModule[] = "libkaldren_workbooks.so";

// Reads a workbook of `kind` through the module, as readXlsx or readXls would: from
// `bytes`, or with `fd` not -1 from the file of `fileSize` bytes open on it. Throws
// Error as they do, and also when the module cannot be loaded.
DataTable readThroughModule(WorkbookKind kind, std::string_view bytes, char decSep,
                            std::string_view source, const ExcelLimits& limits, int fd = -1,
                            uint64_t fileSize = 0);

}  // namespace kaldren::excel

// The module's one entry: 0 with `table` filled; else 1 with the message of an Error,
// 2 for memory that could not be had, 3 with the text of another exception.
extern "C" {
// The workbook is `bytes`, or with `fd` not -1 the file of `fileSize` bytes open on it.
using KaldrenReadWorkbookFn = int(int kind, const char* bytes, std::size_t size, int fd,
                                  std::uint64_t fileSize, char decSep, const char* source,
                                  std::size_t sourceSize, const kaldren::ExcelLimits* limits,
                                  kaldren::DataTable* table, std::string* message);
}
