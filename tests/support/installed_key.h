#pragma once
// A settings key as the set-up script installs it, for the options' tests.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/settings_store.h"

namespace kaldren::testing {

// The key as the set-up script installs it (every option at its design state), with
// some values changed or left out.
inline model::SettingsValues installedKey(const std::map<std::string, int>& changed = {},
                                          const std::vector<std::string>& leftOut = {},
                                          const std::string& language = "Eng") {
  const std::pair<const char*, int> design[] = {
      {"ScreenForm", 1},
      {"HT", 0},
      {"GraphLegend", 1},
      {"Graph3D", 0},
      {"PPLegend", 0},
      {"PPPLegend", 0},
      {"5GRGraphsProperties", 1},
      {"5GRTimeShow", 1},
      {"GraphLineTypeThin", 1},
      {"GraphLineTypeFat", 0},
      {"PPLineTypeThin", 1},
      {"PPLineTypeFat", 0},
      {"PPPLineTypeThin", 1},
      {"PPPLineTypeFat", 0},
      {"5GraphsLineTypeThin", 1},
      {"5GraphsLineTypeFat", 0},
      {"PP2GS", 0},
      {"PPP2GS", 0},
      {"DarkCharts", 0},
      {"ValueAxes", 0},
  };
  model::SettingsValues key{{"Languages", model::SettingsValue::ofText(language)}};
  for (const auto& [name, on] : design) {
    if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
    const auto it = changed.find(name);
    key.emplace_back(name, model::SettingsValue::ofNumber(it == changed.end() ? on : it->second));
  }
  return key;
}

}  // namespace kaldren::testing
