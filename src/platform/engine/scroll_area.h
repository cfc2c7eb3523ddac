#pragma once
// A scrollable viewport: the node's RectSize is the visible window (the renderer clips `content` and
// the UI hit test clips presses to it); `content` is a child node whose RectSize gives the scrollable
// size and whose local position the ScrollArea moves. A press that moves more than dragThreshold
// screen pixels inside the area becomes a drag: it scrolls the content (and cancels the pending button
// click); the wheel scrolls too.
//
// Scroll() is the content's displacement from where it was when SetContent() was called, in the
// content's parent units, clamped: vertical 0 (top) .. max(0, contentHeight - viewHeight) (content moved
// up), horizontal -(max(0, contentWidth - viewWidth)) .. 0 (content moved left).
#include <memory>

#include "platform/engine/callback_list.h"
#include "platform/engine/component.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec2.h"

namespace platform {

class Node;

class ScrollArea : public Component {
 public:
  bool vertical = true;
  bool horizontal = false;
  float dragThreshold = 10.0f;  // screen pixels
  float wheelStep = 60.0f;      // content units per wheel step

  void SetContent(Node* content);
  Node* Content() const;
  Vec2 Scroll() const { return _scroll; }
  void SetScroll(Vec2 displacement);  // clamped, moves the content
  void ScrollBy(Vec2 delta) { SetScroll(_scroll + delta); }
  Vec2 MaxScroll() const;  // x: the most negative horizontal value (as a positive number), y: vertical
  void SetVerticalNormalizedPosition(float v);
  bool IsDragging() const { return _dragging; }

  CallbackList<Vec2> onValueChanged;

  std::unique_ptr<Component> Clone() const override;
  ScrollArea() = default;

 private:
  friend class EngineCore;
  friend class InputState;
  WeakRef<Node> _content;
  Vec2 _origin;
  Vec2 _scroll;
  bool _dragging = false;
};

}  // namespace platform
