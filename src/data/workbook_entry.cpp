// The entry of the workbook module (built into libkaldren_workbooks.so, not into the
// data library): the readers' results and refusals handed back over a plain function.
#include <new>
#include <stdexcept>

#include "base/error.h"
#include "data/excel_sheet.h"
#include "data/workbook_module.h"

extern "C" __attribute__((visibility("default"))) int kaldren_read_workbook(
    int kind, const char* bytes, std::size_t size, int fd, std::uint64_t fileSize, char decSep,
    const char* source, std::size_t sourceSize, const kaldren::ExcelLimits* limits,
    kaldren::DataTable* table, std::string* message) {
  using namespace kaldren;
  try {
    const excel::WorkbookInput input{std::string_view(bytes, size), fd, fileSize};
    const std::string_view s(source, sourceSize);
    *table = kind == static_cast<int>(excel::WorkbookKind::Xlsx)
                 ? excel::readXlsx(input, decSep, s, *limits)
                 : excel::readXls(input, decSep, s, *limits);
    return 0;
  } catch (const Error& e) {
    *message = e.what();
    return 1;
  } catch (const std::bad_alloc&) {
    return 2;
  } catch (const std::exception& e) {
    *message = e.what();
    return 3;
  } catch (...) {
    *message = "unknown error";
    return 3;
  }
}
