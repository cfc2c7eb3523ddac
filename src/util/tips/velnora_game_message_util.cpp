/*
 * Passes toast requests on to the instance that Awake records. A request made while there is none
 * is logged together with its text and dropped.
 */
#include "util/tips/velnora_game_message_util.h"

#include "platform/core/log.h"

namespace Velnora::ToolUtil {
namespace {

GameMessageUtil* Known(const std::string& info) {
  GameMessageUtil* instance = GameMessageUtil::Instance();
  if (!instance) platform::Log::Warn("GameMessageUtil: no instance; message not shown: " + info);
  return instance;
}

}  // namespace

void GameMessageUtil::Awake() {
  // Recorded before the base Awake, so code running there already finds this instance.
  _instance = this;
  GameMessageUtilBase::Awake();
}

void GameMessageUtil::NormalMessage(const std::string& info) {
  if (auto* instance = Known(info)) instance->ShowNormalMessage(info);
}

void GameMessageUtil::SpriteMessage(const platform::Sprite* sprite, const std::string& info) {
  if (auto* instance = Known(info)) instance->ShowSpriteMessage(sprite, info);
}

}  // namespace Velnora::ToolUtil
