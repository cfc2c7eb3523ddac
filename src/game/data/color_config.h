#pragma once
// The merge colours, one per cube number from 1 to 15 (the burst of a merge takes the colour of the
// number that merged).
#include <array>

#include "platform/engine/color.h"

class ColorConfig {
 public:
  static const std::array<platform::Color, 15> ColorArray;
  // Colour of a cube number; numbers above 15 start over from the first colour, 0 or below take it.
  static platform::Color ForNumber(int number);
};
