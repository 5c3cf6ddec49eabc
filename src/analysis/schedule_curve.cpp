/*
 * Maps a choice of smoothing and derivative to the array, scale, point count and title of a curve,
 * and converts smoothings to and from their stored codes. drawnOf makes the choice for both
 * curveValues and curveScale, so an array is paired with its own maximum.
 */
#include "analysis/schedule_curve.h"

namespace kaldren {

namespace {

// The array a curve is drawn from and the absolute maximum that scales it.
struct Drawn {
  // A reference, not a copy: the data behind the source must outlive whatever curveValues returns.
  const TArray& values;
  double scale;
};

Drawn drawnOf(const CurveSource& src, ScheduleCurve c) {
  const ColumnSamples& raw = src.column;
  switch (c.smoothing) {
    // The raw samples have no derivative array, so the derivative flag has no effect on what is
    // drawn.
    case Smoothing::No:
      break;
    case Smoothing::Lsm:
      return c.derivative ? Drawn{src.lsm.derivs, src.lsm.derivAbsMax}
                          : Drawn{src.lsm.values, src.lsm.valueAbsMax};
    case Smoothing::Spline:
      return c.derivative ? Drawn{src.spline.derivs, src.spline.derivAbsMax}
                          : Drawn{src.spline.values, src.spline.valueAbsMax};
  }
  return {raw.Samples, raw.SampleAbsMax};
}

}  // namespace

const TArray& curveValues(const CurveSource& src, ScheduleCurve c) {
  return drawnOf(src, c).values;
}

double curveScale(const CurveSource& src, ScheduleCurve c) { return drawnOf(src, c).scale; }

int curvePoints(const CurveSource& src, ScheduleCurve c) {
  // A spline has its own count, as it puts many points between two samples; the other curves have
  // one point a sample.
  return c.smoothing == Smoothing::Spline ? src.spline.count : src.column.SampleCount;
}

// The suffix goes inside the parentheses: the least-squares derivative of "P" is "d(P-L)".
std::string curveTitle(const std::string& column, ScheduleCurve c) {
  std::string t = column;
  if (c.smoothing == Smoothing::Lsm) t += "-L";
  if (c.smoothing == Smoothing::Spline) t += "-S";
  return c.derivative ? "d(" + t + ")" : t;
}

std::string durationText(int seconds) { return "T= " + std::to_string(seconds) + " s."; }

// Numbered differently from historySmoothingCode, where least squares is 2 and not 1, so the two
// codes must not be mixed.
uint8_t lastSmoothingCode(Smoothing s) {
  switch (s) {
    case Smoothing::Lsm:
      return 1;
    case Smoothing::Spline:
      return 2;
    case Smoothing::No:
      return 3;
  }
  return 1;
}

// The inverse of lastSmoothingCode; a code outside 1 to 3 gives nullopt, leaving the fallback to
// the caller.
std::optional<Smoothing> smoothingFromLastCode(uint8_t code) {
  switch (code) {
    case 1:
      return Smoothing::Lsm;
    case 2:
      return Smoothing::Spline;
    case 3:
      return Smoothing::No;
    default:
      return std::nullopt;
  }
}

std::string historySmoothingCode(Smoothing s) {
  switch (s) {
    case Smoothing::No:
      return "1";
    case Smoothing::Lsm:
      return "2";
    case Smoothing::Spline:
      return "3";
  }
  return "2";
}

std::string tooFewForCurveMessage(const std::string& column, int count) {
  return "Column " + column + " has " + std::to_string(count) +
         (count == 1 ? " number" : " numbers") + ": a curve needs at least 2.";
}

}  // namespace kaldren
