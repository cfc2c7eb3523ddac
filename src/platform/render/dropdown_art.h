#pragma once
// How a Dropdown is drawn. Closed: a box (when the node has no picture of its own), the chosen
// caption and an arrow. Open: every option in the rectangle the engine hit-tests it in, on a framed
// list drawn above the rest of the interface, the chosen option marked.
#include <vector>

#include "platform/engine/affine2d.h"
#include "platform/render/draw_command.h"

namespace platform {
class Dropdown;
}

namespace platform::render {

class DropdownArt {
 public:
  // `background`: draw a plain box (the node has no Image); `caption`: draw the chosen option
  // (the node shows no Text of its own).
  static void Box(const Dropdown& dropdown, const Affine2D& localToScreen, bool background, bool caption,
                  std::vector<DrawCommand>& out);
  static void List(const Dropdown& dropdown, const Affine2D& localToScreen, std::vector<DrawCommand>& out);
};

}  // namespace platform::render
