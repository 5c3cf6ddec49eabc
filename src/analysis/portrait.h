#pragma once
// What a portrait is drawn from: two arrays plotted against each other point by point,
// each scaled into -1 .. 1 by its own largest absolute value. The phase portrait plots a
// smoothed column against its derivative, the pseudo-phase portrait one smoothed column
// against another. Plain functions over the fits, so the pages and kaldren-cli agree on
// every point, on how many there are and on why a portrait cannot be drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/lsm.h"
#include "numeric/spline.h"
#include "numeric/tarray.h"

namespace kaldren {

// The smoothing of a portrait, by the code its record keeps.
enum class PortraitSmoothing : uint8_t { Lsm = 1, Spline = 2 };

// A spline portrait draws one sample interval of this many points per tick.
inline constexpr int kPortraitSplinePointsPerTick = 50;

struct PortraitPath {
  const TArray* x = nullptr;
  const TArray* y = nullptr;
  double xAbsMax = 0, yAbsMax = 0;
  // Points to draw: never more than either array holds.
  int count = 0;
};

struct PortraitPoint {
  double x = 0, y = 0;
};

// Point i as the chart receives it.
PortraitPoint portraitPoint(const PortraitPath& path, int i);
// A coordinate `v` scaled as portraitPoint scales it by its array's largest magnitude.
double portraitScaled(double v, double absMax);

// The phase portrait of a fit: values against derivatives, the column's `samples` points
// for least squares, the spline's count for the spline. The path points into the fit.
PortraitPath phasePath(const LsmFit& fit, int samples);
PortraitPath phasePath(const SplineFit& fit);

// One smoothed column made an axis of the pseudo-phase portrait: its first `count`
// values, their largest absolute value, their largest and smallest entry.
struct PortraitAxis {
  TArray values;
  double absMax = 0, max = 0, min = 0;
};
PortraitAxis portraitAxis(const TArray& smoothed, uint16_t count);
// The same of every value of a long column's fit, taken over (no copy).
PortraitAxis portraitAxis(TArray&& smoothed);
// The pseudo-phase portrait: x against y, as many points as the shorter of the two
// columns gives. The path points into the axes.
PortraitPath pseudoPath(const PortraitAxis& x, const PortraitAxis& y);

// A portrait of a long column: of its millions of points only those that change what
// the line shows. Each point is scaled as portraitPoint scales it and placed on a grid
// of kPortraitGrid x kPortraitGrid cells over -1 .. 1 (finer than any zoom of the chart
// shows); a point on the same cell as the point kept before it is left out, and so is a
// kept point that lies on the straight line between its neighbours' cells, as the
// binding leaves out such points of the line it draws. The first and the last point
// are always kept. Points in path order, with the index of the path point each is.
inline constexpr int kPortraitGrid = 65536;
struct ReducedPortrait {
  std::vector<double> xs, ys;
  std::vector<size_t> index;
  // Every scaled coordinate was a finite number (see portraitProblem).
  bool finite = true;
};
// Points 0 .. n-1 of x against y, x[i] / xAbsMax and y[i] / yAbsMax (0 for a zero
// maximum), reduced in one pass over stretches of a million points or more, one a
// usable core.
ReducedPortrait reducedPortrait(const double* x, double xAbsMax, const double* y, double yAbsMax,
                                size_t n);
// The same over `stretches` stretches of the path.
ReducedPortrait reducedPortrait(const double* x, double xAbsMax, const double* y, double yAbsMax,
                                size_t n, size_t stretches);

// "-LSM" or "-Spline", the suffix of the axis captions.
std::string portraitSuffix(PortraitSmoothing s);
// The pseudo-phase series title: the Y column's title, the X column's in parentheses.
std::string pseudoSeriesTitle(const std::string& xTitle, const std::string& yTitle);

// Why the path cannot be drawn (a value or scale that is not a finite number, as the
// fit of values near the top of the number range gives), or empty when it can.
// `what` names the portrait's columns for the message.
std::string portraitProblem(const PortraitPath& path, const std::string& what);
// The message of such a path.
std::string portraitRangeMessage(const std::string& what);

}  // namespace kaldren
