#include "model/chart_palette.h"

#include <algorithm>
#include <iterator>

namespace kaldren::model {

namespace {

constexpr ChartPalette kLight{
    colors::White,   colors::Black, colors::Gray,  {244, 244, 244}, {226, 226, 226},
    {208, 208, 208}, {80, 80, 80},  colors::White, {160, 160, 160}, {96, 96, 96},
};

constexpr ChartPalette kDark{
    {30, 30, 30}, {224, 224, 224}, {150, 150, 150}, {44, 44, 44},    {54, 54, 54},
    {64, 64, 64}, {190, 190, 190}, {44, 44, 44},    {120, 120, 120}, {170, 170, 170},
};

// The pages' curve colours and their shades on the dark canvas, chosen for a contrast of at
// least 4.5 to 1 against it and apart from each other.
struct Shade {
  Color designed, dark;
};
constexpr Shade kShades[] = {
    {colors::Red, {255, 96, 96}},      {colors::Orange, {255, 170, 64}},
    {colors::Green, {96, 208, 96}},    {colors::Black, {235, 235, 235}},
    {colors::Blue, {110, 160, 255}},   {colors::Fuchsia, {255, 110, 255}},
    {colors::Maroon, {240, 128, 128}}, {colors::DarkRed, {224, 112, 112}},
};

int luminance(Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

}  // namespace

const ChartPalette& chartPalette(bool dark) { return dark ? kDark : kLight; }

Color curveShade(Color designed, bool dark) {
  if (!dark) return designed;
  const auto it = std::find_if(std::begin(kShades), std::end(kShades),
                               [designed](const Shade& s) { return s.designed == designed; });
  if (it != std::end(kShades)) return it->dark;
  // Any other colour: halfway to white while it is too dark to read on the canvas.
  Color c = designed;
  for (int i = 0; i < 4 && luminance(c) < 140; ++i)
    c = {static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
         static_cast<uint8_t>((c.b + 255) / 2)};
  return c;
}

Color gridShade(Color designed, bool dark) {
  if (!dark) return designed;
  // A grey grid as far from the dark canvas as it is from white in the light look.
  const int v = 255 - luminance(designed);
  const uint8_t g = static_cast<uint8_t>(std::clamp(30 + v * 2 / 3, 0, 255));
  return {g, g, g};
}

}  // namespace kaldren::model
