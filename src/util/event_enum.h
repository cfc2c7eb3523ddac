#pragma once
// The puzzle's game events, carried by the event dispatcher. Ids are stable: they are part of the
// dispatcher's log lines by name and of the hub's registration order.
#include <cstdint>

namespace ToolUtil {

enum class EventEnum : int32_t {
  OnClickNum = 0,
  UpdateGameView = 1,
  CheckConnect = 2,
  DownFinish = 3,
  GamePause = 4,
  GameStart = 5,
  AddHp = 6,
  SubHp = 7,
  Replay = 8,
  AddExp = 9,
  Use_Hammer = 10,
  CoinChange = 11,
  CubeClearFinish = 12,
  FreePP = 13,
  FreeAM = 14,
  MergePP = 15,
  MergeAM = 16,
};

// The identifier's name ("GamePause"), or its number for a value outside the table.
const char* EventName(EventEnum evt);

}  // namespace ToolUtil
