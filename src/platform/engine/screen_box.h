#pragma once
// Where a node lies on the screen, in screen pixels (origin top-left, y down): the box around its
// RectSize (its position when it has none), or any point of its own space. A press a test makes, or a
// place the page reports, is then where the player sees the node.
#include "platform/engine/vec2.h"

namespace platform {

class Node;

class ScreenBox {
 public:
  // A null node gives an empty box at the screen's origin.
  static ScreenBox Of(const Node* node);
  // A point of the node's own space on the screen.
  static Vec2 PointOf(const Node* node, Vec2 local);

  Vec2 min;  // top-left corner
  Vec2 max;  // bottom-right corner
  Vec2 Centre() const { return (min + max) * 0.5f; }
};

}  // namespace platform
