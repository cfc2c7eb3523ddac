#pragma once
// Small helpers of the puzzle screens: random numbers, pop-up animation, a flying item.
#include <functional>
#include <vector>

namespace platform {
class Node;
struct Sprite;
}  // namespace platform

namespace ToolUtil {

class CATool {
 public:
  // Uniform in [min, max], both ends included; a new generator on every call.
  static int GetRandom(int min, int max);
  // Opens or closes a pop-up whose animated part is its child "viewbox"; nothing when `go`'s
  // visibility already equals `active`.
  static void PopUpAction(bool active, platform::Node* go, float scale = 1.0f);
  // An object "Gold" showing `sprite` flies from `currTran` to `targetTran` (world positions) in 0.5 s,
  // then `action` runs and the object goes.
  static void CreatItemAction(const platform::Sprite* sprite, platform::Node* parent,
                              const platform::Node* currTran, const platform::Node* targetTran,
                              std::function<void()> action, float Scale = 1.0f);
  // The distinct values in order of first occurrence.
  static std::vector<int> delRepeat(const std::vector<int>& list);
};

}  // namespace ToolUtil
