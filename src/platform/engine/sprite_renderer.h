#pragma once
// A sprite drawn in the world (not UI): centred on its pivot at the node, sized sprite pixels /
// pixelsPerUnit world units, transformed by Node::WorldMatrix(), tinted by `color` (alpha = opacity).
// Draw order among world drawables: (SortingLayers::IndexOf(node sortingLayer), node sortingOrder,
// tree order). The sorting accessors here forward to the node's fields.
#include <memory>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* s) : sprite(s) {}

  const Sprite* sprite = nullptr;  // null: draws nothing
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  const std::string& SortingLayer() const { return node()->sortingLayer; }
  void SetSortingLayer(std::string name) { node()->sortingLayer = std::move(name); }
  int SortingOrder() const { return node()->sortingOrder; }
  void SetSortingOrder(int order) { node()->sortingOrder = order; }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
  SpriteRenderer(const SpriteRenderer&) = default;
};

}  // namespace platform
