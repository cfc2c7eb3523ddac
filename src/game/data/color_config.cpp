#include "game/data/color_config.h"

#include <cstddef>

#include "content/merge_palette.h"

namespace {

platform::Color Palette(int number) {
  platform::render::Color c = content::MergePalette::Of(number);
  return {c.r, c.g, c.b, c.a};
}

std::array<platform::Color, 15> BaseColours() {
  std::array<platform::Color, 15> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Palette(static_cast<int>(i) + 1);
  return colours;
}

}  // namespace

const std::array<platform::Color, 15> ColorConfig::ColorArray = BaseColours();

platform::Color ColorConfig::ForNumber(int number) { return Palette(number); }
