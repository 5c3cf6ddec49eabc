#pragma once
// The state the chart pages share, owned by the main window.
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/tarray.h"

namespace kaldren {

struct AnalysisState {
  // Data table
  bool DataLoaded = false;

  // Column extraction
  TArray Samples;
  uint16_t SampleCount = 0;
  double SampleAbsMax = 0;
  bool ExtractFailed = false;

  // Least squares
  TArray Coeffs, LsmValues, LsmDerivs;
  double LsmValueAbsMax = 0, LsmDerivAbsMax = 0;

  // Spline
  TArray SplineA, SplineC, SplineD, SplineValues, SplineDerivs;
  uint16_t SplineCount = 0;
  double SplineValueAbsMax = 0, SplineDerivAbsMax = 0;

  // Schedule page
  uint8_t SeriesOnSchedule = 0;
  uint16_t DrawIndex = 0;
  int LastColumn = 0;  // kept whole: a table may have more than 256 columns
  uint8_t LastDegree = 7;
  uint8_t LastSmoothing = 1;  // 1 LSM, 2 Spline, 3 No
  bool LastDerivative = false;
  std::vector<std::string> ScheduleHistory;

  // Phase portrait
  double CurveMax1 = 0, CurveMax2 = 0, CurveMax3 = 0, CurveMax4 = 0, CurveMax5 = 0;
  double CurveMin1 = 0, CurveMin2 = 0, CurveMin3 = 0, CurveMin4 = 0, CurveMin5 = 0;
  bool PhaseBuilt = false;
  int PhaseColumn = 0;
  uint8_t PhaseSmoothing = 1;
  uint8_t PhaseDegree = 7;

  // Pseudo-phase portrait
  TArray PseudoX, PseudoY;
  double PseudoXAbsMax = 0, PseudoYAbsMax = 0;
  bool PseudoBuilt = false;
  int PseudoColumnX = 0, PseudoColumnY = 0;
  uint8_t PseudoSmoothing = 1;
  uint8_t PseudoDegree = 7;

  // Five schedules
  TArray FiveValues1, FiveValues2, FiveValues3, FiveValues4, FiveValues5;
  bool FiveSplineMode = false;

  // Projects
  std::string ProjectFileName;

  // Settings
  int FiveChartsLeft = 204;
  // "Eng", "Rus" or empty
  std::string Language;
};

}  // namespace kaldren
