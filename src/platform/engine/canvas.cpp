/*
 * Fits a top-level canvas node to the camera view. Awake registers the canvas with the engine and
 * places it at once, so its descendants have proper world positions before the next per-frame
 * Layout.
 */
#include "platform/engine/canvas.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"

namespace platform {

float Canvas::ScaleFactor() const {
  auto& e = Engine::Instance();
  float w = static_cast<float>(e.ScreenWidth()) / referenceWidth;
  float h = static_cast<float>(e.ScreenHeight()) / referenceHeight;
  float lw = std::log(w), lh = std::log(h);
  // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give 1,
  // where a plain average gives 1.25.
  return std::exp(lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
  auto& e = Engine::Instance();
  float s = ScaleFactor();
  return {static_cast<float>(e.ScreenWidth()) / s, static_cast<float>(e.ScreenHeight()) / s};
}

void Canvas::Awake() {
  Engine::Instance().Core().canvases.emplace_back(this);
  Layout();
}

void Canvas::Layout() {
  Node* n = node();
  if (!n || n->Parent()) return;  // only a top-level canvas is placed
  Camera& cam = Camera::Main();
  // Pixels per canvas unit times world units per pixel gives world units per canvas unit.
  float k = ScaleFactor() * cam.WorldUnitsPerPixel();
  n->localPosition = {cam.position.x, cam.position.y, 0.0f};
  n->localScale = {k, k, 1.0f};
  n->localRotation = {0, 0, 0};
}

}  // namespace platform
