#include "game/data/color_config.h"

#include <cstddef>

namespace {
constexpr platform::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
}  // namespace

const std::array<platform::Color, 15> ColorConfig::ColorArray = {
    Rgb(248, 162, 177), Rgb(249, 248, 176), Rgb(148, 218, 251), Rgb(248, 144, 217), Rgb(113, 217, 200),
    Rgb(138, 149, 236), Rgb(251, 198, 143), Rgb(241, 155, 180), Rgb(243, 152, 221), Rgb(255, 227, 134),
    Rgb(144, 228, 233), Rgb(161, 248, 177), Rgb(203, 127, 253), Rgb(144, 155, 254), Rgb(169, 248, 136),
};

platform::Color ColorConfig::ForNumber(int number) {
  if (number < 1) return ColorArray[0];
  return ColorArray[static_cast<std::size_t>(number - 1) % ColorArray.size()];
}
