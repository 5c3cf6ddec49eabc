/*
 * A plain 8-bit RGB value, black by default, whose memberwise equality lets setters detect an
 * unchanged colour. The named constants are inline, so all sources that include them share one
 * definition.
 */
#pragma once
#include <cstdint>

namespace kaldren::model {

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Orange{255, 128, 0};
inline constexpr Color Green{0, 128, 0};
inline constexpr Color Blue{0, 0, 255};
inline constexpr Color Fuchsia{255, 0, 255};
inline constexpr Color Maroon{128, 0, 0};
inline constexpr Color DarkRed{64, 0, 0};
inline constexpr Color Gray{128, 128, 128};
inline constexpr Color GridGray{144, 144, 144};
}  // namespace colors

}  // namespace kaldren::model
