#pragma once
// The orthographic camera that maps screen pixels to world units.
//
// The view is centred on `position` (x, y) and is 2 * orthographicSize world units high; its width is
// that times the aspect (screen width / screen height). Screen pixels have their origin at the top-left
// corner with y down; world y points up.
//   world.x = position.x + (screen.x - W/2) * (2 * orthographicSize / H)
//   world.y = position.y - (screen.y - H/2) * (2 * orthographicSize / H)
#include "platform/engine/color.h"
#include "platform/engine/vec2.h"
#include "platform/engine/vec3.h"

namespace platform {

class Camera {
 public:
  static constexpr float kDefaultOrthographicSize = 6.67f;  // 100 design pixels per world unit at 1334

  // The engine's camera (Engine::MainCamera()).
  static Camera& Main();

  Vec3 position{0, 0, -10};
  float orthographicSize = kDefaultOrthographicSize;  // half the view height, world units
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

  float Aspect() const;  // screen width / height
  float HalfHeight() const { return orthographicSize; }
  float HalfWidth() const { return orthographicSize * Aspect(); }
  float WorldUnitsPerPixel() const;       // 2 * orthographicSize / screen height
  Vec3 ScreenToWorld(Vec2 screen) const;  // z = 0
  Vec2 WorldToScreen(Vec3 world) const;
  void Reset();
};

}  // namespace platform
