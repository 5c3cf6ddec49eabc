#include "qt/file_filter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kaldren::qt {
namespace {

struct FilterCase {
  const char* filter;
  QStringList expected;
};

class ToQtNameFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ToQtNameFilters, Converts) {
  EXPECT_EQ(toQtNameFilters(GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ToQtNameFilters,
    ::testing::Values(
        FilterCase{
            "Excel files|*.xls;*.xlsx|KALDREN system data base|*.ksdb|TXT|*.txt",
            {"Excel files (*.xls *.xlsx)", "KALDREN system data base (*.ksdb)", "TXT (*.txt)"}},
        FilterCase{"Projects|*.ksp", {"Projects (*.ksp)"}},
        // Blanks around the patterns and an empty pattern between separators.
        FilterCase{"Pictures| *.bmp ;; *.BMP ", {"Pictures (*.bmp *.BMP)"}},
        // A description without patterns matches everything rather than nothing.
        FilterCase{"All", {"All (*)"}}, FilterCase{"", {}}),
    [](const auto& i) {
      // The letters of the first description: "Excel files|..." -> "Excelfiles".
      std::string name;
      for (const char* c = i.param.filter; *c && *c != '|'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name.empty() ? std::string("Empty") : name;
    });

TEST(FilterNumber, OneBasedOrFallback) {
  const QStringList f = toQtNameFilters("A|*.a|B|*.b|C|*.c");
  EXPECT_EQ(filterNumber(f, "A (*.a)", 2), 1);
  EXPECT_EQ(filterNumber(f, "C (*.c)", 2), 3);
  EXPECT_EQ(filterNumber(f, "D (*.d)", 2), 2);
  EXPECT_EQ(filterNumber({}, "", 1), 1);
}

}  // namespace
}  // namespace kaldren::qt
