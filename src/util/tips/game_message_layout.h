#pragma once
// Gives a GameMessageUtil its two toast templates as inactive children of its own node (so they last
// as long as it does). Every visible part is a direct child of the template, since the toast fades
// the direct children:
//   NormalTips   "bg" (dark strip), "Text"
//   SpriteTips   "bg", "image" (the picture box the sprite is fitted into), "Text"
#include "util/tips/game_message_util_base.h"

namespace util {

void BuildGameMessageTemplates(GameMessageUtilBase& messages);

}  // namespace util
