#include "platform/engine/screen_box.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform {
namespace {

// A point of the node's space on the screen, the canvases already laid out.
Vec2 OnScreen(const Node* node, Vec2 local) {
  Vec2 world = node->WorldMatrix().Apply(local);
  return Camera::Main().WorldToScreen({world.x, world.y, 0});
}

}  // namespace

Vec2 ScreenBox::PointOf(const Node* node, Vec2 local) {
  if (!node) return {};
  Engine::Instance().Core().LayoutCanvases();  // a canvas made since the last frame is placed now
  return OnScreen(node, local);
}

ScreenBox ScreenBox::Of(const Node* node) {
  if (!node) return {};
  const auto* rect = node->GetComponent<RectSize>();
  if (!rect) {
    Vec2 at = PointOf(node, {0, 0});
    return {at, at};
  }
  const Vec2 lo = rect->Min(), hi = rect->Max();
  const Vec2 first = PointOf(node, lo);  // lays the canvases out once for the four corners
  ScreenBox box{first, first};
  for (Vec2 corner : {Vec2{hi.x, lo.y}, Vec2{lo.x, hi.y}, hi}) {
    Vec2 p = OnScreen(node, corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

}  // namespace platform
