#pragma once
// An RGBA colour with float channels in 0..1 (alpha 1 = opaque), as the tint of sprites, images and texts.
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

  // 0xRRGGBB (alpha 1) or, with `hasAlpha`, 0xRRGGBBAA.
  static constexpr Color Hex(uint32_t v, bool hasAlpha = false) {
    if (hasAlpha)
      return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
              (v & 255) / 255.0f};
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Channel as a byte 0..255 (rounded, clamped), for renderers.
  static constexpr uint8_t Byte(float c) {
    // c is inside (0, 1) here, so adding one half and truncating rounds; std::lround is not constexpr.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return c <= 0.0f ? 0 : (c >= 1.0f ? 255 : static_cast<uint8_t>(c * 255.0f + 0.5f));
  }
};

}  // namespace platform
