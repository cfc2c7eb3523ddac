/*
 * Moves a banknote across the screen frame by frame and turns a tap into a request for a cash
 * receipt. Start records the resting place and the speed, and a timer sets the moving flag,
 * without which Update does nothing. A tap and a drop below the lower bound both end in
 * OnFlyCashBtn, which stops the note, puts it back and starts the next rest.
 */
#include "rewards/currency_fly_cash.h"

#include <algorithm>

#include "cashout/cash_out_currency.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_sounds.h"
#include "platform/core/random.h"
#include "platform/engine/button.h"
#include "platform/engine/node.h"
#include "util/log_utility.h"
#include "util/wait_to_do_something.h"

namespace Velnora {

void CurrencyFlyCash::Start() {
  _time = kRestSeconds;
  MoveAfterRest();
  _startPos = node()->localPosition;
  _startSpeed = _speed;
  if (platform::Node* note = _flyCashBtn.Get())
    if (auto* button = note->GetComponent<platform::Button>())
      button->AddListener([this] { OnClick(); }, Life());
}

void CurrencyFlyCash::MoveAfterRest() {
  // A tap during the rest starts a new rest while the old timer still runs. The old timer then
  // finds another number and does nothing.
  const uint64_t rest = ++_rest;
  ToolUtil::WaitToDoSomething::Instance()->WaitForTimeToDo(
      _time,
      [this, rest] {
        if (rest == _rest) _isMove = true;
      },
      Life());
}

void CurrencyFlyCash::Update(float dt) {
  if (!_isMove) return;
  platform::Node* note = node();
  // The tilt follows the product of both directions: with (1, -2) and a rotate speed of 1 it
  // changes by -20 a second and stops at -10.
  _rotateZ = std::clamp(_rotateZ + dt * _rotateSpeed * (_dir.y * _dir.x * 10), -10.0f, 10.0f);
  note->localRotation = {0, 0, _rotateZ};
  note->localPosition = note->localPosition + _dir * (_speed * dt);
  _yTime -= dt;
  _XTime -= dt;
  if (_yTime < 0) {
    // From the default 60 the note slows for about 0.2 s to 50 before it turns.
    if (_speed > 50) {
      _speed -= 50 * dt;
    } else {
      // Falling turns into rising at half the rate, rising into falling at twice the rate.
      _yTime = static_cast<float>(platform::Random::Range(3, 4));
      _dir.y = _dir.y < 0 ? -0.5f * _dir.y : -2.0f * _dir.y;
    }
  } else if (_speed < _startSpeed) {
    _speed += 50 * dt;
  }
  if (_XTime < 0) {
    _XTime = 15;
    _dir.x = -_dir.x;
  }
  if (note->localPosition.y < kBottom) OnFlyCashBtn();
}

void CurrencyFlyCash::OnClick() {
  LogUtility::instance.Log(std::string(TAG) + " OnClick");
  CashOutSounds::Click();
  // The receipt asks for the advert when the rules want one, so the reward has one advert at most.
  CashOutInstance::Instance().OpenRecvieView(CashOutCurrency::Currency_PayPal,
                                             CashOutCurrency::Currency_PP_FlyPP);
  OnFlyCashBtn();
}

void CurrencyFlyCash::OnFlyCashBtn() {
  _yTime = 5;
  _XTime = 15;
  _isMove = false;
  _dir = {1, -2, 0};
  node()->localPosition = _startPos;
  MoveAfterRest();
}

}  // namespace Velnora
