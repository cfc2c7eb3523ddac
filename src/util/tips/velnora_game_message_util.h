#pragma once
// The cash-out module's plain-text toast, attached to the UI root "Canvas". Nothing calls it yet.
#include <string>

#include "platform/engine/lifetime.h"
#include "util/tips/game_message_util_base.h"

namespace Velnora::ToolUtil {

class GameMessageUtil : public util::GameMessageUtilBase {
 public:
  GameMessageUtil() : GameMessageUtilBase("Canvas", false) {}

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

}  // namespace Velnora::ToolUtil
