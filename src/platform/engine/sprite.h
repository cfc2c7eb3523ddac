#pragma once
// A picture: RGBA8 pixels owned by the resource (row-major, top row first, width * height * 4 bytes),
// plus an opaque backend texture id the renderer may cache (0 = not uploaded). `version` grows whenever
// the pixels are replaced (Resources::RegisterSprite again), so a renderer knows to upload again.
// Sizes: `width` x `height` pixels; drawn in the world at pixelsPerUnit pixels per world unit, in a UI
// canvas at one canvas unit per pixel (unless a RectSize says otherwise).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/vec2.h"

namespace platform {

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, may be empty (a size-only sprite in tests)
  float pixelsPerUnit = 100.0f;
  Vec2 pivot{0.5f, 0.5f};           // 0..1 from the bottom-left corner
  float border[4] = {0, 0, 0, 0};   // nine-slice borders in pixels: left, bottom, right, top
  mutable uintptr_t textureId = 0;  // backend cache
  uint32_t version = 0;

  Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

}  // namespace platform
