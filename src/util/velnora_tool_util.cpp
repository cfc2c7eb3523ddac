/*
 * Keeps the first tool object alive across scene loads and destroys a later one as it wakes.
 */
#include "util/velnora_tool_util.h"

#include "platform/engine/node.h"

namespace Velnora::ToolUtil {

void VelnoraToolUtil::Awake() {
  if (IsVelnoraToolUtil) {
    platform::Node::Destroy(node());
    return;
  }
  IsVelnoraToolUtil = true;
  platform::Node::DontDestroyOnLoad(node());
}

}  // namespace Velnora::ToolUtil
