#pragma once
// An RGBA colour with straight (not premultiplied) float channels in 0..1 (alpha 1 = opaque): the tint
// of sprites, images and texts, and every colour the renderer and the art draw with. A default colour
// is white, the tint that leaves a picture as it is.
#include <cstdint>

namespace platform {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // 0xRRGGBB with an alpha.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
  // A flag would pass as an alpha of 0 or 1: eight digits with alpha are HexRgba.
  static Color Hex(uint32_t, bool) = delete;
  // 0xRRGGBBAA.
  static constexpr Color HexRgba(uint32_t v) { return Hex(v >> 8, (v & 255) / 255.0f); }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Mixes towards `other` by t (0 = this, 1 = other), alpha included.
  constexpr Color Mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
  }
  constexpr Color Lighter(float t) const { return Mix(Color{1, 1, 1, a}, t); }
  constexpr Color Darker(float t) const { return Mix(Color{0, 0, 0, a}, t); }
  // Channel as a byte 0..255 (rounded, clamped), for renderers.
  static constexpr uint8_t Byte(float c) {
    // c is inside (0, 1) here, so adding one half and truncating rounds; std::lround is not constexpr.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return c <= 0.0f ? 0 : (c >= 1.0f ? 255 : static_cast<uint8_t>(c * 255.0f + 0.5f));
  }
};

}  // namespace platform
