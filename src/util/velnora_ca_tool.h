#pragma once
// The reward bursts of the cash-out module: coins that fly to a balance, ribbons that scatter.
#include <functional>
#include <vector>

namespace platform {
class Node;
struct Sprite;
}  // namespace platform

namespace Velnora::ToolUtil {

class CATool {
 public:
  static constexpr int kGoldCount = 22;
  static constexpr int kRibbonCount = 62;

  // 22 coins burst out, then fly to `target`; `call` runs once when the last one lands (1.83 s).
  // A 5000 x 5000 press-swallowing holder covers the screen meanwhile.
  static void CreatorGoldEffect(platform::Node* parent, const platform::Sprite* tex,
                                std::function<void()> call, const platform::Node* target);
  // 62 ribbon pieces scatter and shrink away; they take no presses, nothing waits for them and `call`
  // is not run.
  static void CreateRibbonEffect(platform::Node* parent, const std::vector<const platform::Sprite*>& tex,
                                 const std::function<void()>& call, const platform::Node* target);
};

}  // namespace Velnora::ToolUtil
