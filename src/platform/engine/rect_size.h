#pragma once
// The rectangle of a UI node: width x height in the node's local units (canvas units under a Canvas),
// placed so that `pivot` (0..1 from the bottom-left corner) sits at the node's position. The UI hit
// test and the renderer use it for Image, Text, Button, ScrollArea, TextInput and Dropdown areas.
// With raycastTarget it is itself a hit target (a panel that swallows presses).
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace platform {

class RectSize : public Component {
 public:
  RectSize() = default;
  RectSize(float w, float h) : width(w), height(h) {}

  float width = 100.0f;
  float height = 100.0f;
  Vec2 pivot{0.5f, 0.5f};
  bool raycastTarget = false;

  // The local rectangle: bottom-left corner and size.
  Vec2 Min() const { return {-pivot.x * width, -pivot.y * height}; }
  Vec2 Max() const { return {(1.0f - pivot.x) * width, (1.0f - pivot.y) * height}; }
  bool ContainsLocal(Vec2 p) const {
    Vec2 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
  }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<RectSize>(*this); }
  RectSize(const RectSize&) = default;
};

}  // namespace platform
