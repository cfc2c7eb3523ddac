/*
 * Copies the first fifteen palette colours into a table once and sends single look-ups straight to
 * the palette.
 */
#include "game/data/color_config.h"

#include <cstddef>

#include "content/merge_palette.h"

namespace {

std::array<platform::Color, 15> BaseColours() {
  std::array<platform::Color, 15> colours;
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = content::MergePalette::Of(static_cast<int>(i) + 1);
  return colours;
}

}  // namespace

const std::array<platform::Color, 15> ColorConfig::ColorArray = BaseColours();

platform::Color ColorConfig::ForNumber(int number) { return content::MergePalette::Of(number); }
