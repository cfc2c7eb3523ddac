/*
 * Hit-tests screen positions against the registered UI testers, for the pointer alone or for the
 * touches.
 */
#include "util/check_click_ui_obj.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "util/ui_object_mask.h"

namespace Velnora::ToolUtil {

bool CheckClickUIObj::CheckGuiRaycastObjects() {
  return UIObjectMask::Instance.AnyHit(platform::Input::PointerPosition());
}

bool CheckClickUIObj::CheckIsClickUIObj() {
  // With one finger down, only index 0 is asked for.
  int touches = std::min(platform::Input::TouchCount(), 2);
  for (int i = 0; i < touches; ++i)
    if (!UIObjectMask::Instance.AnyHit(platform::Input::GetTouch(i).position)) return false;
  return true;
}

}  // namespace Velnora::ToolUtil
