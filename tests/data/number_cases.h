#pragma once
// The number grammar as a table, shared by the tests of the number test itself and of
// the text database reader, which has a fast path of its own that must agree with it.
#include <string>
#include <vector>

namespace kaldren::testing {

// Whether `text` is a number; the answer is the same whichever of '.' and ',' the
// locale's separator is, since either mark is taken.
struct NumberCase {
  std::string text;
  bool numeric;
};

inline std::vector<NumberCase> numberCases() {
  using namespace std::string_literals;
  return {
      {"0", true},
      {"123", true},
      {"007", true},
      {"-1", true},
      {"+1", true},
      {"  42  ", true},
      {"\t7\t", true},
      {"1.5", true},
      {"1,5", true},
      {".5", true},
      {"5.", true},
      {"-.5", true},
      {",5", true},
      {"1e5", true},
      {"1E-5", true},
      {"2e+07", true},
      {"1.5e+10", true},
      {"1,5e+10", true},
      {" -3.25E2 ", true},
      {"1,000", true},     // a decimal comma: one, not a thousand
      {"1,000.5", false},  // two marks: a group separator is never taken as one
      {"1.000,5", false},
      {"1,7976931348623157e308", true},
      {"1,8e308", false},
      {"", false},
      {"   ", false},
      {".", false},
      {",", false},
      {"+", false},
      {"-", false},
      {"+-1", false},
      {"--1", false},
      {"1-", false},
      {"1 2", false},
      {"- 1", false},
      {"1 000", false},
      {"1.2.3", false},
      {"1,2,3", false},
      {"1.2,3", false},
      {"1e", false},
      {"1e+", false},
      {"e5", false},
      {"1e 5", false},
      {"1e5.5", false},
      {"1e5e5", false},
      {"0x10", false},
      {"inf", false},
      {"-inf", false},
      {"nan", false},
      {"Infinity", false},
      {"12abc", false},
      {"Time", false},
      {"1\0"s, false},
      {"\0"
       "1"s,
       false},
      {"\xEF\xBC\x91", false},  // a fullwidth digit one
      {"1e308", true},
      {"1.7976931348623157e308", true},
      {"1.8e308", false},
      {"-1e309", false},
      {"1e99999999999999999999", false},
      {"1e-400", true},  // below the smallest double: reads as zero
      {"0e99999", true},
      {std::string(300, '9'), true},
      {std::string(310, '1'), false},
      {std::string(400, '0'), true},
      // Built by append: GCC 12 warns falsely on "literal" + std::string&& in Release.
      {std::string("1").append(320, '0').append("e-100"), true},
      {std::string("1").append(320, '0').append("x"), false},
  };
}

}  // namespace kaldren::testing
