/*
 * Fits a design-sized UI tree to the screen: Awake registers the canvas and calls Layout, which
 * turns the scale factor into the node's world transform.
 */
#include "platform/engine/canvas.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"

namespace platform {

float Canvas::ScaleFactor() const {
  auto& e = Engine::Instance();
  // The smaller ratio keeps the whole reference area visible: 1080 x 2400 gives min(1.5, 1.8) =
  // 1.5.
  return std::min(static_cast<float>(e.ScreenWidth()) / referenceWidth,
                  static_cast<float>(e.ScreenHeight()) / referenceHeight);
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
