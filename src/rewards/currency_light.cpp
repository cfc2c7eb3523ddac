/*
 * Loops one of two shine effects, chosen in Start by _isScale. Each effect restarts itself: DoMove
 * through a timer, DOScale through the completion of its tween sequence, both tied to Life().
 */
#include "rewards/currency_light.h"

#include "platform/core/random.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/tween.h"
#include "util/wait_to_do_something.h"

namespace Velnora {

void CurrencyLight::Start() {
  _startPos = {kSweepFrom, node()->localPosition.y, node()->localPosition.z};
  if (!_isScale) {
    DoMove();
    return;
  }
  _light = node()->GetComponent<platform::Image>();
  DOScale();
}

void CurrencyLight::DoMove() {
  node()->localPosition = _startPos;
  // With the default Time of 1.5 s the sweep is over before the next DoMove, at least 2 s later,
  // puts the light back.
  platform::Tweens::LocalMoveX(node(), kSweepFrom + kSweepWidth, Time);
  // Counted from the start of this sweep.
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      static_cast<float>(platform::Random::Range(2, 4)), [this] { DoMove(); }, Life());
}

void CurrencyLight::DOScale() {
  platform::Image* light = _light.Get();
  if (!light) return;
  platform::Tweens::Fade(light, 1.0f, 0.3f);
  node()->localScale = {0, 0, 0};
  // The fade-out is joined to the second growth step, so it starts at 0.5 s, after the 0.3 s
  // fade-in has ended.
  platform::Tweens::NewSequence()
      ->Append(platform::Tweens::Scale(node(), 1.2f, 0.5f)->SetEase(platform::Ease::OutQuad))
      ->Append(platform::Tweens::Scale(node(), 1.3f, 0.5f)->SetEase(platform::Ease::OutQuad))
      ->Join(platform::Tweens::Fade(light, 0.0f, 0.5f)->SetEase(platform::Ease::OutQuad))
      ->OnComplete([this] { DOScale(); }, Life());
}

}  // namespace Velnora
