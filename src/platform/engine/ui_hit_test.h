#pragma once
// "Is this press over a user-interface element?"
//
// UI elements are nodes under a Canvas that are active in the hierarchy and carry an enabled raycast
// target: an Image with raycastTarget, a Text with raycastTarget, a Button (its area is the node's
// RectSize, else its Image's sprite size), a RectSize with raycastTarget, a TextInput, a Dropdown (and
// its open option list). The area is the node's RectSize (width x height around its pivot) or, without
// one, the Image's sprite size (centred); the point is taken into the node's local space through
// Node::WorldMatrix(), so rotated and scaled elements hit right. A ScrollArea with a RectSize clips hits
// on its descendants to its own rectangle.
//
// Top-most: the element drawn last (canvas order, then tree order) wins; Raycast answers it.
#include <vector>

#include "platform/engine/vec2.h"

namespace platform {

class Node;
class Button;

class UiHitTest {
 public:
  // True when the screen point is over at least one UI element.
  static bool IsPointerOverUI(Vec2 screenPos);
  // True when each of the first two current touches is over UI (no touch: true), as the board's
  // press test wants it.
  static bool AreTouchesOverUI();
  // The top-most UI element under the point, or nullptr.
  static Node* Raycast(Vec2 screenPos);
  // Every UI element under the point, top-most first.
  static std::vector<Node*> RaycastAll(Vec2 screenPos);
  // The Button that a press at the point would click: the top-most element's nearest Button (itself or
  // an ancestor), when that Button is interactable and enabled; else nullptr.
  static Button* ButtonAt(Vec2 screenPos);
  // True when `node`'s rectangle contains the world point (the area rule above, ignoring clipping).
  static bool ContainsWorldPoint(const Node* node, Vec2 world);
};

}  // namespace platform
