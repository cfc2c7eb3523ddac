#pragma once
// The game's plain-text toast (used by the buy screen), attached to the UI root "CanvasUI".
#include "util/tips/game_message_instance.h"

class GameMessageUtil : public util::GameMessageInstance<GameMessageUtil> {
 public:
  GameMessageUtil() : GameMessageInstance("CanvasUI", true) {}
};
