/*
 * Converts between screen pixels and world units. The screen size is read from the engine at each
 * call, so a resize takes effect at once; its height must not be zero.
 */
#include "platform/engine/camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"

namespace platform {

Camera& Camera::Main() { return Engine::Instance().MainCamera(); }

float Camera::Aspect() const {
  auto& e = Engine::Instance();
  return static_cast<float>(e.ScreenWidth()) / static_cast<float>(e.ScreenHeight());
}

float Camera::WorldUnitsPerPixel() const {
  return 2.0f * orthographicSize / static_cast<float>(Engine::Instance().ScreenHeight());
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  auto& e = Engine::Instance();
  float k = WorldUnitsPerPixel();
  float w = static_cast<float>(e.ScreenWidth()), h = static_cast<float>(e.ScreenHeight());
  // At 720 x 1334 with the default size, k is 0.01: pixel (460, 567) lies 100 right of and 100
  // above the centre, so it maps to position + (1, 1).
  return {position.x + (screen.x - w * 0.5f) * k, position.y - (screen.y - h * 0.5f) * k, 0.0f};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  auto& e = Engine::Instance();
  float k = WorldUnitsPerPixel();
  float w = static_cast<float>(e.ScreenWidth()), h = static_cast<float>(e.ScreenHeight());
  return {(world.x - position.x) / k + w * 0.5f, -(world.y - position.y) / k + h * 0.5f};
}

void Camera::Reset() { *this = Camera(); }

}  // namespace platform
