#pragma once
// A chart's zoom glides to its new view in a fixed number of steps over a fixed short
// time, so a zoom shows where it goes without ever feeling slow. The steps are plain
// arithmetic here; the binding shows the step that is due at each screen frame.
namespace kaldren::model {

// The whole glide, whatever the number of steps.
inline constexpr int kZoomAnimationMs = 250;

struct ViewRect {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The view after step k (0 .. steps) of the glide from `from` to `to`: evenly spaced,
// step 0 is `from` and the last step is exactly `to`.
ViewRect zoomStep(const ViewRect& from, const ViewRect& to, int k, int steps);

// The step due `elapsedMs` into a glide of `steps` steps lasting `totalMs`: the step
// whose time has come, never past the last.
int zoomStepAt(int steps, double elapsedMs, double totalMs = kZoomAnimationMs);

}  // namespace kaldren::model
