#pragma once
// Labels whose number rolls linearly from its old to its new value, in the money format "0.00"
// (optionally shortened with 万 and 亿). Two labels, each with its record; one record rolls at a
// time (a roll started on the other takes the per-frame update over). At start-up the first label
// rolls from 0 to 100 in one second. Rolls are timed on the engine's real clock.
#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "rewards/tag_date.h"

namespace Velnora {

class RollValue : public platform::Behaviour {
 public:
  static platform::WeakRef<RollValue> instance;  // the last created
  static tagDate tagDate0;                       // of lab_value
  static tagDate tagDate1;                       // of lab_value2

  platform::WeakRef<platform::Text> lab_value;
  platform::WeakRef<platform::Text> lab_value2;
  float rollDuration = 1000;  // milliseconds
  std::string prefix;
  std::string suffix;
  float point = 2;

  void Awake() override;
  void Start() override;
  void LateUpdate(float dt) override;

  void addValueTo(tagDate& tag, float value, bool isRoll = true, float duration = 1000);
  void addValue(tagDate& tag, float delta, bool isRoll = true, float duration = 500);
  void setValue(float value, tagDate& tag);
  void setPrefix(const std::string& text) { prefix = text; }
  void setSuffix(const std::string& text) { suffix = text; }
  void setPoint(float value) { point = value; }
  // Accepted only when above 0.
  void setRollDuration(float milliseconds);
  // The first label's next roll starts from 0 again.
  void SetAllStartvalue();
  std::string formatMoney(float value) const { return formatMoney(value, 2, false, false); }
  // Two decimals, no grouping; `hasRadix` shortens from 100,000 (万) and 1,000,000,000 (亿).
  // `point` and `thousandPoint` do not change the text.
  static std::string formatMoney(double num, int point, bool thousandPoint = false, bool hasRadix = false);
  // Milliseconds of the engine's real clock.
  static int64_t GetTime();

  bool IsUpdating(const tagDate& tag) const { return _updating == &tag; }

 private:
  void rollValueTo(tagDate& tag);
  void Show(const tagDate& tag, float value) const;
  static void Bind(tagDate& tag, platform::WeakRef<platform::Text> label, RollValue* owner);

  tagDate* _updating = nullptr;  // the record the per-frame updater drives
};

}  // namespace Velnora
