#pragma once
// A UI picture: `sprite` stretched over the node's RectSize (or at the sprite's pixel size without one),
// tinted by `color` (alpha = opacity). Fill: with fillMethod other than None only the `fillAmount`
// (0..1) part is drawn: Horizontal from the left (fillOrigin 0) or right (1); Vertical from the bottom
// (0) or top (1); Radial360 a pie from the top (12 o'clock), clockwise unless !fillClockwise.
// preserveAspect: the sprite keeps its proportions inside the rectangle (centred).
// raycastTarget: the UI hit test counts it (true by default).
#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/sprite.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  Image() = default;
  explicit Image(const Sprite* s) : sprite(s) {}

  const Sprite* sprite = nullptr;  // null: a plain rectangle in `color`
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;
  bool preserveAspect = false;

  // Sets (or adds) the node's RectSize to the sprite's pixel size.
  void SetNativeSize();

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
  Image(const Image&) = default;
};

}  // namespace platform
