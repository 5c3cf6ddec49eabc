#pragma once
// The number grammar as a table, shared by the tests of the number test itself and of
// the text database reader, which has a fast path of its own that must agree with it.
#include <string>
#include <vector>

namespace kaldren::testing {

struct NumberCase {
  std::string text;
  bool numericWithPoint;  // decimal separator '.'
  bool numericWithComma;  // decimal separator ','
};

inline std::vector<NumberCase> numberCases() {
  using namespace std::string_literals;
  return {
      {"0", true, true},
      {"123", true, true},
      {"007", true, true},
      {"-1", true, true},
      {"+1", true, true},
      {"  42  ", true, true},
      {"\t7\t", true, true},
      {"1.5", true, false},
      {"1,5", false, true},
      {".5", true, false},
      {"5.", true, false},
      {"-.5", true, false},
      {",5", false, true},
      {"1e5", true, true},
      {"1E-5", true, true},
      {"2e+07", true, true},
      {"1.5e+10", true, false},
      {"1,5e+10", false, true},
      {" -3.25E2 ", true, false},
      {"1,000", false, true},  // a group separator is never taken as one
      {"", false, false},
      {"   ", false, false},
      {".", false, false},
      {",", false, false},
      {"+", false, false},
      {"-", false, false},
      {"+-1", false, false},
      {"--1", false, false},
      {"1-", false, false},
      {"1 2", false, false},
      {"- 1", false, false},
      {"1 000", false, false},
      {"1.2.3", false, false},
      {"1,2,3", false, false},
      {"1.2,3", false, false},
      {"1e", false, false},
      {"1e+", false, false},
      {"e5", false, false},
      {"1e 5", false, false},
      {"1e5.5", false, false},
      {"1e5e5", false, false},
      {"0x10", false, false},
      {"inf", false, false},
      {"-inf", false, false},
      {"nan", false, false},
      {"Infinity", false, false},
      {"12abc", false, false},
      {"Time", false, false},
      {"1\0"s, false, false},
      {"\0"
       "1"s,
       false, false},
      {"\xEF\xBC\x91", false, false},  // a fullwidth digit one
      {"1e308", true, true},
      {"1.7976931348623157e308", true, false},
      {"1.8e308", false, false},
      {"-1e309", false, false},
      {"1e99999999999999999999", false, false},
      {"1e-400", true, true},  // below the smallest double: reads as zero
      {"0e99999", true, true},
      {std::string(300, '9'), true, true},
      {std::string(310, '1'), false, false},
      {std::string(400, '0'), true, true},
      // Built by append: GCC 12 warns falsely on "literal" + std::string&& in Release.
      {std::string("1").append(320, '0').append("e-100"), true, true},
      {std::string("1").append(320, '0').append("x"), false, false},
  };
}

}  // namespace kaldren::testing
