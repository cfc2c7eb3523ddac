#pragma once
// The root of a user-interface tree, drawn through the camera and scaled to the screen.
//
// Put a Canvas on a top-level node; its descendants are UI: positions and RectSize in design pixels
// (reference 720 x 1334), origin at the screen centre, y up. Every frame (step 2 of the Tick) the
// canvas node is placed at the camera centre and scaled so that one canvas unit covers
// ScaleFactor() screen pixels:
//   ScaleFactor = min(W / refW, H / refH)
// so the whole reference area is always on screen and a screen of another shape shows more canvas
// on its longer side (a tall phone: more above and below, where EdgeAnchor keeps the bars), and UI nodes have
// ordinary world positions (a flying coin can go from a board cube to a UI counter), and the renderer and the
// hit test both use Node::WorldMatrix().
//
// Drawing: canvases are drawn after the world sprites, ordered by the canvas node's sortingOrder (then
// creation order); inside a canvas in tree order (parent before children, later siblings on top).
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace platform {

class Canvas : public Component {
 public:
  float referenceWidth = 720.0f;
  float referenceHeight = 1334.0f;

  // Screen pixels per canvas unit for the current screen size.
  float ScaleFactor() const;
  // The visible canvas area in canvas units (screen size / ScaleFactor).
  Vec2 Size() const;
  // Places the node at the camera centre with the canvas scale (the engine calls it every frame).
  void Layout();

  void Awake() override;  // registers the canvas with the engine and lays it out

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
  Canvas() = default;
  Canvas(const Canvas&) = default;
};

}  // namespace platform
