/*
 * Runs the opening and closing tweens of a form, each first ending the tweens already on the node
 * so that two do not fight over its scale.
 */
#include "cashout/cash_out_pop.h"

#include "platform/engine/node.h"
#include "platform/engine/tween.h"

namespace Velnora {

void CashOutPop::In(platform::Node* content, float from, float seconds) {
  if (!content) return;
  platform::Tweens::Kill(content, false);
  content->localScale = {from, from, 1};
  platform::Tweens::Scale(content, 1.0f, seconds)->SetEase(platform::Ease::InOutBack);
}

void CashOutPop::Out(platform::Node* content, std::function<void()> then, platform::Lifetime owner) {
  if (!content) {
    // Without a node the follow-up runs at once, so the caller's closing still completes.
    if (then) then();
    return;
  }
  platform::Tweens::Kill(content, false);
  platform::Tweens::Scale(content, 0.0f, 0.3f)
      ->SetEase(platform::Ease::InBack)
      ->OnComplete(std::move(then), owner);
}

}  // namespace Velnora
