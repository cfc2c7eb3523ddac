#pragma once
// An odometer: one label per digit (index 0 the ones digit), each scrolling vertically to its new
// digit, the higher positions a little later. A jump from one whole number to another takes about
// `_duration` seconds in ticks of `_rollingDuration`; counting up, new digits come in from below.
#include <functional>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/tween.h"
#include "platform/engine/vec2.h"

namespace platform {
class Text;
}

namespace Velnora {

class JumpingNumberTextComponent : public platform::Behaviour {
 public:
  static platform::WeakRef<JumpingNumberTextComponent> Instance;  // the last created

  // Set in the scene: the digit labels shown and, for each, its incoming twin.
  std::vector<platform::WeakRef<platform::Text>> _numbers;
  std::vector<platform::WeakRef<platform::Text>> _unactiveNumbers;
  float _duration = 1.5f;
  float _rollingDuration = 0.05f;
  int _speed = 0;
  float _delay = 0.008f;
  platform::Vec2 _numberSize{};
  int _curNumber = 0;
  int _fromNumber = 0;
  int _toNumber = 0;
  bool _isJumping = false;
  std::function<void()> OnComplete;
  float _different = 0;

  void Awake() override;

  void Change(int from, int to);
  void SetNumber(int value, bool tween);
  int number() const { return _toNumber; }
  void number(int value);
  float duration() const { return _duration; }
  void duration(float value) { _duration = value; }
  float different() const { return _different; }

 private:
  platform::Routine Jump();
  std::vector<platform::TweenHandle> _tweens;
  platform::CoroutineHandle _jump;
};

}  // namespace Velnora
