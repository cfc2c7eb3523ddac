/*
 * Shifts a node from the y it had at Awake by the canvas's spare height, up for the top edge and
 * down for the bottom one.
 */
#include "platform/engine/edge_anchor.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace platform {
namespace {

const Canvas* CanvasOf(const Node* node) {
  for (; node; node = node->Parent())
    if (const auto* canvas = node->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

}  // namespace

float EdgeAnchor::Offset() const {
  const Canvas* canvas = CanvasOf(node());
  if (!canvas) return 0;
  const float scale = canvas->ScaleFactor();
  if (scale <= 0) return 0;
  // A canvas 1534 high with a reference of 1334 has 100 to spare at each end; a 60 pixel notch at
  // scale 2 takes 30, leaving 70.
  const float spare = std::max(0.0f, (canvas->Size().y - canvas->referenceHeight) * 0.5f);
  const auto& engine = Engine::Instance();
  const float notch = static_cast<float>(_edge == Edge::Top ? engine.SafeTop() : engine.SafeBottom()) / scale;
  // Out into the spare part, but never into what the notch covers.
  const float out = std::max(0.0f, spare - notch);
  return _edge == Edge::Top ? out : -out;
}

void EdgeAnchor::Awake() {
  // Place adds to this stored y, not to the current one, so repeated calls do not accumulate.
  _layoutY = node()->localPosition.y;
  Place();
}

void EdgeAnchor::LateUpdate(float) { Place(); }

void EdgeAnchor::Place() {
  const float y = _layoutY + Offset();
  if (node()->localPosition.y != y) node()->localPosition.y = y;
}

}  // namespace platform
