// Plain value types shared by the toolkit layer: colours and sizes.
#pragma once

#include <cstdint>

namespace ui {

// 0xRRGGBB; the toolkit never blends, so there is no alpha here.
using Color = std::uint32_t;

namespace colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color Navy = 0x000080;
inline constexpr Color Lime = 0x00FF00;
inline constexpr Color Yellow = 0xFFFF00;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Red = 0xFF0000;
inline constexpr Color Aqua = 0x00FFFF;
inline constexpr Color Fuchsia = 0xFF00FF;
// The system's window-text colour, which is black on every desktop we target.
inline constexpr Color WindowText = 0x000000;
}  // namespace colors

struct Size {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace ui
