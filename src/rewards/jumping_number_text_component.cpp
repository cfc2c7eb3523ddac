/*
 * Rolls a displayed whole number towards a target, tick by tick. Change fixes the target and the
 * step, writes the starting digits and starts Jump, which advances _curNumber and passes it to
 * SetNumber. There each changed digit gets a pair of tweens, and label and twin trade places in
 * the two lists when the incoming one lands.
 */
#include "rewards/jumping_number_text_component.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"

namespace Velnora {

platform::WeakRef<JumpingNumberTextComponent> JumpingNumberTextComponent::Instance;

void JumpingNumberTextComponent::Awake() {
  Instance = this;
  if (_numbers.empty() || _unactiveNumbers.empty()) return;
  if (platform::Text* first = _numbers.front().Get())
    if (auto* rect = first->node()->GetComponent<platform::RectSize>())
      _numberSize = {rect->width, rect->height};
}

void JumpingNumberTextComponent::Change(int from, int to) {
  if (_isJumping && from == _fromNumber && to == _toNumber) return;
  const bool sameWay = (to - from > 0 && _different > 0) || (to - from < 0 && _different < 0);
  // A jump that continues from the old target in the same direction is merged with the running
  // one. At 40 on the way from 0 to 100, Change(100, 200) keeps the 40 on show and works out the
  // step over the whole 0 to 200.
  if (_isJumping && from == _toNumber && sameWay) {
    from = _fromNumber;
  } else {
    _curNumber = _fromNumber = from;
  }
  _toNumber = to;
  _different = static_cast<float>(to - from);
  // With the default times there are about 30 ticks, so 0 to 100 gives 3.33, rounded up to a step
  // of 4. Going down, 10 to 0 gives -0.33, which rounds to 0 and becomes -1 below. Equal numbers
  // also get -1, and Jump then completes on its first tick.
  _speed = static_cast<int>(std::ceil(_different / (_duration / _rollingDuration)));
  if (_speed == 0) _speed = _different > 0 ? 1 : -1;
  SetNumber(_curNumber, false);
  _isJumping = true;
  StopCoroutine(_jump);
  _jump = StartCoroutine(Jump());
}

platform::Routine JumpingNumberTextComponent::Jump() {
  while (true) {
    // The clamp makes the last step land on the target: 196 plus 7 stops at 200.
    _curNumber = _speed > 0 ? std::min(_curNumber + _speed, _toNumber)
                            : std::max(_curNumber + _speed, _toNumber);
    SetNumber(_curNumber, true);
    if (_curNumber == _toNumber) {
      // Cleared before the callback, so a Change made inside it counts as a fresh jump.
      _isJumping = false;
      if (OnComplete) OnComplete();
      co_return;
    }
    co_await platform::Wait(_rollingDuration);
  }
}

void JumpingNumberTextComponent::number(int value) {
  if (value != _toNumber) Change(_curNumber, value);
}

void JumpingNumberTextComponent::SetNumber(int value, bool tween) {
  std::string digits = std::to_string(value);
  std::reverse(digits.begin(), digits.end());
  auto digitAt = [&digits](size_t i) {
    return i < digits.size() ? std::string(1, digits[i]) : std::string("0");
  };
  if (!tween) {
    // Positions beyond the number's length show 0: 42 on four labels gives 2, 4, 0, 0 from the
    // ones digit up.
    for (size_t i = 0; i < _numbers.size(); ++i)
      if (platform::Text* label = _numbers[i].Get()) label->text = digitAt(i);
    return;
  }
  // The digits still moving land first (and swap), in order.
  for (const platform::TweenHandle& running : std::exchange(_tweens, {}))
    platform::Tweens::Kill(running, true);
  const float away = _speed > 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < _numbers.size() && i < _unactiveNumbers.size(); ++i) {
    platform::Text* shown = _numbers[i].Get();
    platform::Text* twin = _unactiveNumbers[i].Get();
    if (!shown || !twin) continue;
    twin->text = digitAt(i);
    const float x = twin->node()->localPosition.x;
    twin->node()->localPosition = {x, -away * _numberSize.y, 0};
    shown->node()->localPosition = {x, 0, 0};
    if (shown->text == twin->text) continue;
    // Position 3 starts 0.024 s late and moves for 0.026 s, ending with the ones digit at 0.05 s.
    // The clamp keeps the length from going negative at high positions.
    const float delay = _delay * static_cast<float>(i);
    const float length = std::max(0.0f, _rollingDuration - delay);
    platform::Tween* outgoing =
        platform::Tweens::LocalMoveY(shown->node(), away * _numberSize.y, length)->SetDelay(delay);
    platform::Tween* incoming = platform::Tweens::LocalMoveY(twin->node(), 0, length)->SetDelay(delay);
    incoming->OnComplete([this, i] { std::swap(_numbers[i], _unactiveNumbers[i]); }, Life());
    _tweens.push_back(outgoing->Handle());
    _tweens.push_back(incoming->Handle());
  }
}

}  // namespace Velnora
