#pragma once
// The user-interface hit testers of the scene: the canvas roots whose elements count as "the UI"
// for the board's press test. The layout registers them.
#include <vector>

#include "platform/engine/lifetime.h"
#include "platform/engine/vec2.h"

namespace Velnora::ToolUtil {

class UIObjectMask {
 public:
  static UIObjectMask Instance;
  std::vector<platform::NodeRef> _graphicRaycaster;

  // True when a registered tester finds a UI element under the screen point.
  bool AnyHit(platform::Vec2 screenPos) const;
};

}  // namespace Velnora::ToolUtil
