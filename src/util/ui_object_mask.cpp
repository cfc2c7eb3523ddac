/*
 * Tells whether a screen point lies on registered UI, by looking for a hit node at or below a
 * registered root.
 */
#include "util/ui_object_mask.h"

#include "platform/engine/node.h"
#include "platform/engine/ui_hit_test.h"

namespace Velnora::ToolUtil {

UIObjectMask UIObjectMask::Instance;

bool UIObjectMask::AnyHit(platform::Vec2 screenPos) const {
  for (platform::Node* hit : platform::UiHitTest::RaycastAll(screenPos))
    for (const auto& tester : _graphicRaycaster)
      if (tester && hit->IsChildOf(tester.Get())) return true;
  return false;
}

}  // namespace Velnora::ToolUtil
