#pragma once
// Keeps a UI node at the top or the bottom edge of its canvas. A canvas that shows more than its
// reference height (a phone taller than the design) has the extra split above and below; a node
// anchored to an edge moves out by half of it, less the part of the edge a notch covers, so the top
// bar stays at the top and the props at the bottom while the rest keeps to the centre. On a screen
// of the design's shape it stays where the layout put it.
//
// Put it on a container that nothing else moves: it sets the container's local y every frame from
// the y it had when the anchor was added.
#include <memory>

#include "platform/engine/behaviour.h"

namespace platform {

class EdgeAnchor : public Behaviour {
 public:
  enum class Edge { Top, Bottom };
  explicit EdgeAnchor(Edge edge = Edge::Top) : _edge(edge) {}

  // How far the edge's nodes move on the current screen, in canvas units (up for the top edge).
  float Offset() const;

  void Awake() override;
  void LateUpdate(float dt) override;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<EdgeAnchor>(*this); }

 private:
  void Place();
  Edge _edge;
  float _layoutY = 0;
};

}  // namespace platform
