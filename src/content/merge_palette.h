#pragma once
// The merge colours of the cubes: one per number for 1 to 15, and a continuation beyond 15 that
// walks the same palette again with the hue turned and the tone deepened on every further round,
// so a number never reads past the table and neighbours stay apart.
#include "platform/engine/color.h"

namespace content {

class MergePalette {
 public:
  static constexpr int kBaseCount = 15;
  // Numbers below 1 take the colour of 1.
  static platform::Color Of(int number);
};

}  // namespace content
