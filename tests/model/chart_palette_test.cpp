// The dark look's colours: the six curve colours of the schedules, the portraits' and any
// other colour stand out on the dark canvas and from each other; the light look is the
// design's.
#include "model/chart_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kaldren::model {
namespace {

double linear(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The contrast ratio of two colours, as the accessibility guidelines measure it.
double contrast(Color a, Color b) {
  auto lum = [](Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double x = lum(a) + 0.05, y = lum(b) + 0.05;
  return x > y ? x / y : y / x;
}

int distance(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(ChartPalette, TheLightLookIsTheDesign) {
  const ChartPalette& light = chartPalette(false);
  EXPECT_EQ(light.canvas, colors::White);
  EXPECT_EQ(light.text, colors::Black);
  for (Color c : {colors::Red, colors::Black, colors::Gray, Color{12, 34, 56}}) {
    EXPECT_EQ(curveShade(c, false), c);
    EXPECT_EQ(gridShade(c, false), c);
  }
}

TEST(ChartPalette, DarkCurvesStandOutOnTheCanvasAndFromEachOther) {
  const ChartPalette& dark = chartPalette(true);
  const std::vector<Color> designed = {
      colors::Red,     colors::Orange, colors::Green,   colors::Black,   colors::Blue,
      colors::Fuchsia, colors::Maroon, colors::DarkRed, Color{0, 0, 80}, Color{20, 60, 20}};
  std::vector<Color> shown;
  for (Color c : designed) shown.push_back(curveShade(c, true));
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(contrast(shown[i], dark.canvas), 4.5);
    // The six of the schedules stay apart.
    for (size_t j = 0; j < i && i < 6; ++j) EXPECT_GT(distance(shown[i], shown[j]), 90) << j;
  }
  // The black curve is drawn light.
  EXPECT_GT(curveShade(colors::Black, true).r, 200);
  // Texts, frames and the grid show on the canvas, the grid fainter than the texts.
  EXPECT_GE(contrast(dark.text, dark.canvas), 7.0);
  EXPECT_GE(contrast(dark.frame, dark.canvas), 3.0);
  for (Color g : {colors::Gray, colors::GridGray}) {
    const Color shade = gridShade(g, true);
    EXPECT_GE(contrast(shade, dark.canvas), 1.8);
    EXPECT_LT(contrast(shade, dark.canvas), contrast(dark.text, dark.canvas));
  }
  EXPECT_GE(contrast(dark.cursorLine, dark.canvas), 4.5);
  EXPECT_GE(contrast(dark.text, dark.cursorFill), 4.5);
  EXPECT_GE(contrast(dark.cursorHint, dark.cursorFill), 4.5);
}

}  // namespace
}  // namespace kaldren::model
