#pragma once
// The game's plain-text toast (used by the buy screen), attached to the UI root "CanvasUI".
#include <string>

#include "platform/engine/lifetime.h"
#include "util/tips/game_message_util_base.h"

class GameMessageUtil : public util::GameMessageUtilBase {
 public:
  GameMessageUtil() : GameMessageUtilBase("CanvasUI", true) {}

  // Set when the component is made; null before and after it is destroyed.
  static GameMessageUtil* Instance() { return _instance.Get(); }
  // Through Instance; logged and skipped when there is none.
  static void NormalMessage(const std::string& info);
  static void SpriteMessage(const platform::Sprite* sprite, const std::string& info);

 protected:
  void Awake() override;

 private:
  static inline platform::WeakRef<GameMessageUtil> _instance;
};
