#pragma once
// What a curve of the "Schedule" chart is made of: the smoothing it was built with, the
// array and scale it is drawn from, its title, its points' x, and the codes its
// settings are recorded under. Plain functions over what the curve is drawn from, so the
// page's handlers and their tests agree on one definition.
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/column_samples.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "numeric/tarray.h"

namespace kaldren {

// The chart holds six curves, one series each.
inline constexpr int kScheduleSeries = 6;
// A spline curve takes one sample interval of this many points per tick.
inline constexpr int kSchedulePointsPerTick = 50;

enum class Smoothing : uint8_t { No, Lsm, Spline };

struct ScheduleCurve {
  Smoothing smoothing = Smoothing::Lsm;
  // Never set with Smoothing::No: raw samples have no derivative.
  bool derivative = false;
};

// What a curve is drawn from: the extracted column and the fit its smoothing made (the
// other fit stays empty).
struct CurveSource {
  ColumnSamples column;
  LsmFit lsm;
  SplineFit spline;
  // For a long column: the array the curve is drawn from (the column's own values, or
  // the fit's values or slopes moved here), shared with the series and the readout; the
  // fit's arrays are then left empty, its maxima kept.
  SharedValues longValues{};
};

// The array the curve's points come from, the absolute maximum that scales it, and the
// points it has (the column's count, or the spline's).
const TArray& curveValues(const CurveSource& src, ScheduleCurve c);
double curveScale(const CurveSource& src, ScheduleCurve c);
int curvePoints(const CurveSource& src, ScheduleCurve c);

// "Temp", "Temp-L", "d(Temp-L)", "Temp-S", "d(Temp-S)".
std::string curveTitle(const std::string& column, ScheduleCurve c);

// x of point i of an n-point raw or least-squares curve: the curve spans 0 .. 1.
inline double schedulePointX(int i, int n) { return static_cast<double>(i) / (n - 1); }

// "T= <seconds> s."
std::string durationText(int seconds);

// The settings kept for Redo code the smoothing 1 LSM, 2 Spline, 3 No ...
uint8_t lastSmoothingCode(Smoothing s);
// ... and read back; nothing for a code that names none.
std::optional<Smoothing> smoothingFromLastCode(uint8_t code);
// ... while a project's schedule record codes it 1 No, 2 LSM, 3 Spline.
std::string historySmoothingCode(Smoothing s);

// Why a raw curve of one number cannot be drawn over time (its x would be 0 / 0).
std::string tooFewForCurveMessage(const std::string& column, int count);

}  // namespace kaldren
