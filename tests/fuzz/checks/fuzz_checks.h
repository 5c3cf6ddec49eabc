#pragma once
// Each reader held against a reference written here from the file formats' rules, not
// from the readers' code: fuzz targets call these on every input, and the normal tests
// replay the stored inputs through the same functions. A check returns an empty text
// when the reader agrees with the reference and a description of the first
// difference otherwise; a crash or a sanitizer report is a finding too.
#include <string>
#include <string_view>
#include <vector>

namespace kaldren::fuzz {

using Check = std::string (*)(std::string_view input);

struct Target {
  const char* name;
  Check check;
};

// Every target, by the name its corpus folder and fuzz program carry.
const std::vector<Target>& targets();
Check checkFor(std::string_view name);

std::string checkLines(std::string_view input);
std::string checkDecode(std::string_view input);
std::string checkNumber(std::string_view input);
std::string checkNumberText(std::string_view input);
std::string checkKsdb(std::string_view input);
std::string checkTxt(std::string_view input);
std::string checkCsv(std::string_view input);
std::string checkKsp(std::string_view input);
std::string checkWorkbook(std::string_view input);
std::string checkLanguage(std::string_view input);
std::string checkSettings(std::string_view input);
std::string checkFits(std::string_view input);

}  // namespace kaldren::fuzz
