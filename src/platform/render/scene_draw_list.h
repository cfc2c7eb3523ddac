#pragma once
// Turns the engine's node tree into the frame's draw commands: world sprites and particle bursts
// sorted by (sorting layer, order, tree order), then each UI canvas in its order, its nodes in tree
// order (parent first), with open dropdown lists on top. Rectangles follow exactly the rule of the
// engine's UI hit test, so what a press hits is what the player sees.
#include <cstdint>
#include <vector>

#include "platform/engine/affine2d.h"
#include "platform/render/draw_command.h"

namespace platform {
class Node;
}

namespace platform::render {

inline constexpr uint64_t kDigestSeed = 0xcbf29ce484222325ull;

class SceneDrawList {
 public:
  // The commands of the current frame.
  static std::vector<DrawCommand> Build(double realTime);
  // Engine world -> screen pixels (the camera's mapping as a matrix).
  static Affine2D WorldToScreen();
  // The local rectangle a UI node is drawn in (and hit in); false when it has none.
  static bool UiRect(const Node* node, Vec2& lo, Vec2& hi);
  // A digest of the commands: equal digests draw equal frames (the loop skips redrawing those).
  static uint64_t Digest(const std::vector<DrawCommand>& commands);
  // A digest of one command, mixed into `seed`: equal digests draw the same pixels. Without `placed`
  // a text's digest leaves out where it is (the same text moved keeps its digest).
  static uint64_t Digest(const DrawCommand& command, uint64_t seed = kDigestSeed, bool placed = true);
};

}  // namespace platform::render
