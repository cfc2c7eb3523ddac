#pragma once
// The merge colours, one per cube number from 1 to 15 (the burst of a merge takes the colour of the
// number that merged); the cube art uses the same palette.
#include <array>

#include "platform/engine/color.h"

class ColorConfig {
 public:
  static const std::array<platform::Color, 15> ColorArray;
  // Colour of a cube number; above 15 the palette continues (shifted rounds of the same colours), so
  // no number reads past the table. 0 or below take the first colour.
  static platform::Color ForNumber(int number);
};
