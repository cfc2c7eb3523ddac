/*
 * Turns a cube's number into its colour. The first fifteen numbers read the table directly; a
 * larger one takes the entry it wraps round to, goes through HSV to have hue, saturation and value
 * shifted, and returns to RGB with the entry's alpha. Nothing is stored, so a number's colour does
 * not change between calls.
 */
#include "content/merge_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content {
using platform::Color;

namespace {

constexpr std::array<Color, MergePalette::kBaseCount> kBase = {
    Color::Bytes(248, 162, 177), Color::Bytes(249, 248, 176), Color::Bytes(148, 218, 251),
    Color::Bytes(248, 144, 217), Color::Bytes(113, 217, 200), Color::Bytes(138, 149, 236),
    Color::Bytes(251, 198, 143), Color::Bytes(241, 155, 180), Color::Bytes(243, 152, 221),
    Color::Bytes(255, 227, 134), Color::Bytes(144, 228, 233), Color::Bytes(161, 248, 177),
    Color::Bytes(203, 127, 253), Color::Bytes(144, 155, 254), Color::Bytes(169, 248, 136),
};

void ToHsv(const Color& c, float& h, float& s, float& v) {
  float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  float d = hi - lo;
  v = hi;
  s = hi > 0 ? d / hi : 0;
  // Grey has no hue, and this branch also keeps the divisions by d below away from zero.
  if (d <= 0)
    h = 0;
  else if (hi == c.r)
    h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
  else if (hi == c.g)
    h = 60 * ((c.b - c.r) / d + 2);
  else
    h = 60 * ((c.r - c.g) / d + 4);
}

Color FromHsv(float h, float s, float v, float a) {
  h = std::fmod(h + 360, 360.0f);
  float c = v * s, x = c * (1 - std::abs(std::fmod(h / 60, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  if (h < 60)
    r = c, g = x;
  else if (h < 120)
    r = x, g = c;
  else if (h < 180)
    g = c, b = x;
  else if (h < 240)
    g = x, b = c;
  else if (h < 300)
    r = x, b = c;
  else
    r = c, b = x;
  return {r + m, g + m, b + m, a};
}

}  // namespace

Color MergePalette::Of(int number) {
  if (number < 1) number = 1;
  // 16 gives index 0 and round 1, 30 gives index 14 and round 1, 31 gives index 0 and round 2.
  const int index = (number - 1) % kBaseCount;
  const int round = std::min((number - 1) / kBaseCount, 1000);
  const Color& base = kBase[static_cast<size_t>(index)];
  if (round == 0) return base;
  float h, s, v;
  ToHsv(base, h, s, v);
  // Each round turns the hue by 47 degrees (never a whole circle in a few rounds) and makes the
  // colour richer and a little darker, so a 16 is plainly not a 1.
  h += 47.0f * static_cast<float>(round);
  // Saturation stops rising after three rounds and value stops falling after four, so beyond round
  // 4 only the hue moves.
  s = std::min(1.0f, s + 0.18f * static_cast<float>(std::min(round, 3)));
  v = std::max(0.55f, v - 0.08f * static_cast<float>(std::min(round, 4)));
  return FromHsv(h, s, v, base.a);
}

}  // namespace content
