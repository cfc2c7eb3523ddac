#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
#include <cstdint>

namespace platform::render {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // 0xRRGGBB.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Mixes towards `other` by t (0 = this, 1 = other), alpha included.
  constexpr Color Mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
  constexpr Color Lighter(float t) const { return Mix(Color{1, 1, 1, a}, t); }
  constexpr Color Darker(float t) const { return Mix(Color{0, 0, 0, a}, t); }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform::render
