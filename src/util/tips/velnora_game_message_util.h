#pragma once
// The cash-out module's plain-text toast, attached to the UI root "Canvas". Nothing calls it yet.
#include "util/tips/game_message_instance.h"

namespace Velnora::ToolUtil {

class GameMessageUtil : public util::GameMessageInstance<GameMessageUtil> {
 public:
  GameMessageUtil() : GameMessageInstance("Canvas", false) {}
};

}  // namespace Velnora::ToolUtil
