#pragma once
// Ticks of a time axis: on whole steps of a clock (a minute, five, a quarter of an hour,
// an hour...) rather than on the decimal steps a plain axis takes (100 s, 200 s).
#include <qwt_scale_engine.h>

namespace kaldren::qt {

class TimeScaleEngine : public QwtLinearScaleEngine {
 public:
  // `origin`: the axis value at which the clock reads a whole day.
  explicit TimeScaleEngine(double origin) : origin_(origin) {}
  double origin() const { return origin_; }

  QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                          double stepSize = 0.0) const override;

 private:
  double origin_;
};

// The step of whole seconds, minutes, hours or days nearest above `rough` (at least a
// second), and the minor step that divides it.
struct TimeStep {
  double major = 1, minor = 0.5;
};
TimeStep timeStepFor(double rough);

}  // namespace kaldren::qt
