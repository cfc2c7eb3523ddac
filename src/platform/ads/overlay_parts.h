#pragma once
// Building blocks of the advert overlays: a canvas of its own above the game's screens, a panel, a
// label and a button, in design units (720 x 1334, origin at the centre, y up).
#include <functional>
#include <string>

#include "platform/engine/color.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec2.h"

namespace platform {

class Node;
class Text;

class OverlayParts {
 public:
  // Above the game's canvases; the full-screen adverts sit above the banner.
  static constexpr int kBannerOrder = 30000;
  static constexpr int kFullScreenOrder = 31000;

  // A top-level node with a Canvas, kept across scene loads.
  static Node* CreateCanvasRoot(const std::string& name, int sortingOrder);
  // A plain rectangle that swallows the presses behind it.
  // `sprite`: a picture stretched over the panel and tinted by `color` (e.g. "rounded" for rounded
  // corners); without it, or when the picture is not registered, a plain rectangle.
  static Node* AddPanel(Node* parent, const std::string& name, Color color, Vec2 size, Vec2 position = {0, 0},
                        const char* sprite = nullptr);
  static Text* AddLabel(Node* parent, const std::string& name, const std::string& text, int fontSize,
                        Color color, Vec2 position, Vec2 size);
  // A coloured button with a centred label; `onClick` is dropped once `owner` expires.
  static Node* AddButton(Node* parent, const std::string& name, const std::string& label, Color color,
                         Vec2 position, Vec2 size, std::function<void()> onClick, Lifetime owner = {});
};

}  // namespace platform
