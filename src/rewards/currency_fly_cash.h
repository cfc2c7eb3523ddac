#pragma once
// The flying cash bonus: a banknote that rests a minute, then drifts across the game screen (slowing,
// turning, speeding up again, turning sideways every 15 s). Tapping it asks for a cash receipt
// ("PayPal", "FlyPP") through the cash-out state, with no actions of its own, so the one-receipt guard
// holds for it too; the receipt asks for the advert when the rules want one. Then the note starts over.
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"

namespace Velnora {

class CurrencyFlyCash : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora>  CurrencyFlyCash";
  static constexpr float kRestSeconds = 60.0f;
  static constexpr float kBottom = -1500.0f;

  // Scene values.
  platform::Vec3 _dir{1, -2, 0};
  float _speed = 60.0f;
  float _rotateSpeed = 1.0f;
  platform::NodeRef _flyCashBtn;  // the note itself

  platform::Vec3 _startPos{};
  float _yTime = 5.0f;
  float _XTime = 15.0f;
  float _startSpeed = 0.0f;
  float _rotateZ = 0.0f;
  bool _isMove = false;
  float _time = kRestSeconds;

  void Start() override;
  void Update(float dt) override;

  // Back to the start, resting another minute.
  void OnFlyCashBtn();
  void OnClick();

 private:
  void MoveAfterRest();
  uint64_t _rest = 0;  // the latest rest; an earlier one's end does not start the drift
};

}  // namespace Velnora
