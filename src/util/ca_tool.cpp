/*
 * Helpers without state of their own. The two animations start a tween and return at once; the
 * closing work runs in completion callbacks, which hold a NodeRef because the node may be
 * destroyed before the tween ends.
 */
#include "util/ca_tool.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"

namespace ToolUtil {

int CATool::GetRandom(int min, int max) { return platform::Random::Range(min, max); }

void CATool::PopUpAction(bool active, platform::Node* go, float scale) {
  if (!go || go->ActiveSelf() == active) return;
  platform::Node* viewbox = go->FindChild("viewbox");
  if (!viewbox) {
    platform::Log::Warn("PopUpAction: " + go->Name() + " has no viewbox");
    go->SetActive(active);
    return;
  }
  if (active) {
    go->SetActive(true);
    // Opening starts from half size each time, whatever scale an earlier close left behind.
    viewbox->localScale = {0.5f, 0.5f, 1.0f};
    platform::Tweens::Scale(viewbox, platform::Vec3{scale, scale, 1.0f}, 0.2f);
    return;
  }
  // The node must stay active until the shrink ends, or the animation would not be seen.
  platform::NodeRef popup(go);
  platform::Tweens::Scale(viewbox, platform::Vec3{0.0f, 0.0f, 1.0f}, 0.2f)->OnComplete([popup] {
    if (popup) popup->SetActive(false);
  });
}

void CATool::CreatItemAction(const platform::Sprite* sprite, platform::Node* parent,
                             const platform::Node* currTran, const platform::Node* targetTran,
                             std::function<void()> action, float Scale) {
  if (!currTran || !targetTran) {
    platform::Log::Warn("CreatItemAction: no start or target");
    // The action runs even without a flight, so a caller that continues from it is not left
    // waiting.
    if (action) action();
    return;
  }
  platform::Node* gold = platform::Node::Create("Gold", parent);
  gold->AddComponent<platform::Image>(sprite)->SetNativeSize();
  gold->SetWorldPosition(currTran->WorldPosition());
  gold->localScale = {Scale, Scale, 1.0f};
  platform::NodeRef flying(gold);
  platform::Tweens::Move(gold, targetTran->WorldPosition(), 0.5f)
      ->OnComplete([flying, action = std::move(action)] {
        // The node is fetched from the reference only after the action, which may itself have
        // destroyed it.
        if (action) action();
        platform::Node::Destroy(flying.Get());
      });
}

// {3, 1, 3, 2, 1} gives {3, 1, 2}. Each value is searched for in the result so far, which suits
// short lists.
std::vector<int> CATool::delRepeat(const std::vector<int>& list) {
  std::vector<int> distinct;
  for (int value : list)
    if (std::find(distinct.begin(), distinct.end(), value) == distinct.end()) distinct.push_back(value);
  return distinct;
}

}  // namespace ToolUtil
