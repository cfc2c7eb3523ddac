/*
 * Animates a number by moving a tagDate record from startValue to endValue. addValueTo and
 * addValue set up the record, LateUpdate calls its timerFunction, and rollValueTo writes the label
 * until setValue ends the roll. The records are static, so Awake, which rebinds them to the newest
 * instance, must run before a roll starts.
 */
#include "rewards/roll_value.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/text.h"

namespace Velnora {

platform::WeakRef<RollValue> RollValue::instance;
tagDate RollValue::tagDate0;
tagDate RollValue::tagDate1;

namespace {
// rollValueTo divides by the duration: zero would break the division, and with infinity the
// fraction would stay 0 and the roll would not end.
bool ValidDuration(float milliseconds) { return milliseconds > 0 && std::isfinite(milliseconds); }
}  // namespace

void RollValue::Bind(tagDate& tag, platform::WeakRef<platform::Text> label, RollValue* owner) {
  tag = tagDate{};
  tag.label = label;
  tag.timerFunction = [owner, &tag] { owner->rollValueTo(tag); };
}

void RollValue::Awake() {
  instance = this;
  Bind(tagDate0, lab_value, this);
  Bind(tagDate1, lab_value2, this);
}

void RollValue::Start() { addValueTo(tagDate0, 100, true, 1000); }

void RollValue::LateUpdate(float) {
  if (_updating && _updating->timerFunction) _updating->timerFunction();
}

void RollValue::addValueTo(tagDate& tag, float value, bool isRoll, float duration) {
  addValue(tag, value - tag.endValue, isRoll, duration);
}

void RollValue::addValue(tagDate& tag, float delta, bool isRoll, float duration) {
  if (!isRoll) return;
  if (tag.isRolling) {
    tag.endValue += delta;
    // Continues from the number on screen so that it does not jump. Asked for 150 while rolling
    // from 0 to 100 and showing 40, the record now rolls from 40 to 150.
    tag.startValue = tag.tempValue;
  } else {
    tag.startValue = tag.tempValue = tag.endValue;
    tag.endValue += delta;
    _updating = &tag;
    tag.isRolling = true;
  }
  tag.startTime = GetTime();
  if (ValidDuration(duration)) rollDuration = duration;
}

void RollValue::rollValueTo(tagDate& tag) {
  // 250 ms into a 1000 ms roll from 0 to 100, f is 0.25 and the label shows 25. A late frame can
  // push f past 1, so the end shows endValue itself.
  const float f = static_cast<float>(GetTime() - tag.startTime) / rollDuration;
  tag.tempValue = tag.startValue + f * (tag.endValue - tag.startValue);
  if (f >= 1) {
    if (_updating == &tag) _updating = nullptr;
    setValue(tag.endValue, tag);
    SetAllStartvalue();
    return;
  }
  Show(tag, tag.tempValue);
}

void RollValue::setValue(float value, tagDate& tag) {
  tag.isRolling = false;
  tag.endValue = value;
  Show(tag, value);
}

void RollValue::Show(const tagDate& tag, float value) const {
  if (platform::Text* label = tag.label.Get()) label->text = prefix + formatMoney(value) + suffix;
}

void RollValue::setRollDuration(float milliseconds) {
  if (ValidDuration(milliseconds)) rollDuration = milliseconds;
}

void RollValue::SetAllStartvalue() { tagDate0.startValue = tagDate0.tempValue = tagDate0.endValue = 0; }

std::string RollValue::formatMoney(double num, int, bool, bool hasRadix) {
  double a = std::fabs(num);
  const char* unit = "";
  if (hasRadix && a >= 1e9) {
    a /= 1e8;
    unit = "亿";
  } else if (hasRadix && a >= 1e5) {
    a /= 1e4;
    unit = "万";
  }
  // "0.00": halves away from zero.
  char buffer[64];
  // Rounding first turns 0.125 into 0.13, where "%.2f" alone would give 0.12.
  std::snprintf(buffer, sizeof(buffer), "%.2f", std::round(a * 100) / 100);
  return std::string(num < 0 ? "-" : "") + buffer + unit;
}

int64_t RollValue::GetTime() {
  return static_cast<int64_t>(std::llround(platform::Engine::Instance().Now(platform::Clock::Real) * 1000));
}

}  // namespace Velnora
