/*
 * Maps event ids to printable names through a table indexed by the id, so the table must keep the
 * order of the enum values.
 */
#include "util/event_enum.h"

#include <array>
#include <string>

namespace ToolUtil {

const char* EventName(EventEnum evt) {
  static constexpr std::array<const char*, 17> kNames = {
      "OnClickNum",      "UpdateGameView", "CheckConnect", "DownFinish", "GamePause",  "GameStart",
      "AddHp",           "SubHp",          "Replay",       "AddExp",     "Use_Hammer", "CoinChange",
      "CubeClearFinish", "FreePP",         "FreeAM",       "MergePP",    "MergeAM"};
  auto index = static_cast<int32_t>(evt);
  if (index >= 0 && index < static_cast<int32_t>(kNames.size())) return kNames[index];
  // Keeps the returned pointer valid until the next such call on the same thread.
  thread_local std::string number;
  number = std::to_string(index);
  return number.c_str();
}

}  // namespace ToolUtil
