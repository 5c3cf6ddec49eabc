#pragma once
// A settings key's file as the program reads it: the registry export of `values`.
#include <string>

#include "model/settings_store.h"
#include "settings/reg_file.h"

namespace kaldren::testing {

inline std::string keyFileText(const model::SettingsValues& values) {
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[";
  text += kSettingsKeyPath;
  text += "]\r\n";
  for (const auto& [name, v] : values) text += formatRegValue(name, v) + "\r\n";
  return text;
}

}  // namespace kaldren::testing
