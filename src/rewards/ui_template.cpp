/*
 * Scales the panel up from half size when the screen is enabled and back down on close, hiding the
 * node only once that tween completes; without a panel, closing hides it at once.
 */
#include "rewards/ui_template.h"

#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"

namespace Velnora {

void UITemplate::Start() {
  if (platform::Button* close = _colseBtn.Get()) close->AddListener([this] { OnClickClose(); }, Life());
}

void UITemplate::OnEnable() {
  platform::Node* all = _all.Get();
  if (!all) return;
  // Set on each showing, because a close leaves the panel at this size.
  all->localScale = {kPopFrom, kPopFrom, 1};
  platform::Tweens::Scale(all, 1.0f, kPopSeconds)->SetEase(platform::Ease::InOutBack);
}

void UITemplate::OnClickClose() {
  CashOutSounds::Click();
  platform::Node* all = _all.Get();
  if (!all) {
    node()->SetActive(false);
    return;
  }
  platform::Tweens::Scale(all, kPopFrom, kPopSeconds)
      ->SetEase(platform::Ease::InOutBack)
      ->OnComplete([this] { node()->SetActive(false); }, Life());
}

}  // namespace Velnora
