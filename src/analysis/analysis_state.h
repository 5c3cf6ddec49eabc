#pragma once
// The state the chart pages share, owned by the main window: what projects record and
// what the pages' handlers read of each other. What a page draws (the extracted column,
// its fit, the points of a run) it keeps itself.
#include <cstdint>
#include <string>
#include <vector>

namespace kaldren {

struct AnalysisState {
  // Data table
  bool DataLoaded = false;

  // Schedule page
  uint8_t SeriesOnSchedule = 0;
  int LastColumn = 0;  // kept whole: a table may have more than 256 columns
  uint8_t LastDegree = 7;
  uint8_t LastSmoothing = 1;  // 1 LSM, 2 Spline, 3 No
  bool LastDerivative = false;
  std::vector<std::string> ScheduleHistory;

  // Phase portrait
  bool PhaseBuilt = false;
  int PhaseColumn = 0;
  uint8_t PhaseSmoothing = 1;
  uint8_t PhaseDegree = 7;

  // Pseudo-phase portrait
  bool PseudoBuilt = false;
  int PseudoColumnX = 0, PseudoColumnY = 0;
  uint8_t PseudoSmoothing = 1;
  uint8_t PseudoDegree = 7;

  // Projects
  std::string ProjectFileName;

  // Settings
  int FiveChartsLeft = 204;
  // "Eng", "Rus" or empty
  std::string Language;
};

}  // namespace kaldren
