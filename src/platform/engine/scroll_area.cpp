/*
 * Shifts a content node by a clamped displacement from the position SetContent recorded. The other
 * scroll setters go through SetScroll, which moves the node and then tells the listeners.
 */
#include "platform/engine/scroll_area.h"

#include <algorithm>

#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform {

void ScrollArea::SetContent(Node* content) {
  _content = WeakRef<Node>(content);
  _scroll = {};
  if (content) _origin = content->localPosition.XY();
}

Node* ScrollArea::Content() const { return _content.Get(); }

Vec2 ScrollArea::MaxScroll() const {
  Node* c = _content.Get();
  RectSize* view = node() ? node()->GetComponent<RectSize>() : nullptr;
  RectSize* size = c ? c->GetComponent<RectSize>() : nullptr;
  if (!view || !size) return {};
  return {std::max(0.0f, size->width - view->width), std::max(0.0f, size->height - view->height)};
}

void ScrollArea::SetScroll(Vec2 d) {
  Vec2 m = MaxScroll();
  // With a view 100 high and content 250 high, y runs from 0 to 150.
  Vec2 clamped{horizontal ? std::clamp(d.x, -m.x, 0.0f) : 0.0f, vertical ? std::clamp(d.y, 0.0f, m.y) : 0.0f};
  // An unchanged value stops here, so a listener may set the same scroll again without recursing.
  if (clamped == _scroll) return;
  _scroll = clamped;
  if (Node* c = _content.Get()) {
    c->localPosition.x = _origin.x + _scroll.x;
    c->localPosition.y = _origin.y + _scroll.y;
  }
  onValueChanged.Invoke(_scroll);
}

void ScrollArea::SetVerticalNormalizedPosition(float v) {
  float m = MaxScroll().y;
  // 1 is the top and 0 the bottom: with a range of 150, 0.25 gives 112.5.
  SetScroll({_scroll.x, (1.0f - std::clamp(v, 0.0f, 1.0f)) * m});
}

// Copies settings only; a copied content reference would move the original's node.
std::unique_ptr<Component> ScrollArea::Clone() const {
  auto s = std::make_unique<ScrollArea>();
  s->SetEnabled(Enabled());
  s->vertical = vertical;
  s->horizontal = horizontal;
  s->dragThreshold = dragThreshold;
  s->wheelStep = wheelStep;
  return s;
}

}  // namespace platform
