/*
 * Keeps the player's experience and level and animates the bar between them. AddExp stores the
 * gain at once and only moves Target; Update then walks the bar towards it in hundredths, and the
 * hundredth step calls LevelUp. The stored values therefore run ahead of the picture, which is why
 * Start and Update also look for a level-up still owed.
 */
#include "game/combo/exp_contronl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "platform/core/static_state.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "rewards/iphone12_panel.h"
#include "util/log_utility.h"

ExpContronl* ExpContronl::instance = nullptr;
bool ExpContronl::isNeedCallAnyway = false;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("ExpContronl", [] {
  ExpContronl::instance = nullptr;
  ExpContronl::isNeedCallAnyway = false;
});
}  // namespace

namespace {
void Log(const std::string& text) { Velnora::LogUtility::instance.Log(text); }
constexpr float kStep = 0.01f;
constexpr int kFullSteps = 100;
}  // namespace

float ExpContronl::NeedExp(int level) {
  // Each level needs 1.2 times the one before: 100 at level 1, 120 at level 2, 144 at level 3.
  return std::pow(LevelExpRatio, static_cast<float>(level - 1)) * LevelExpBase;
}

void ExpContronl::Awake() {
  instance = this;
  isNeedCallAnyway = false;
}

void ExpContronl::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ExpContronl::Start() {
  UpdateExpView(true);
  // A level-up lost when the app stopped while the bar ran: the stored experience already fills it.
  if (PlayerDataInfo::Exp >= NeedExp(PlayerDataInfo::Level)) LevelUp();
}

void ExpContronl::ShowFill(float fill) {
  if (Exp_Bar) Exp_Bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void ExpContronl::AddExp(float exp) {
  PlayerDataInfo::Exp += exp;
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Exp, PlayerDataInfo::Exp);
  UpdateExpView(false);
}

void ExpContronl::UpdateExpView(bool init) {
  if (CurrLevel) CurrLevel->text = std::to_string(PlayerDataInfo::Level);
  if (NextLevel) NextLevel->text = std::to_string(PlayerDataInfo::Level + 1);
  const float need = NeedExp(PlayerDataInfo::Level);
  Log("NeedExp:" + std::to_string(need));
  Log("Curr:" + std::to_string(PlayerDataInfo::Exp));
  // Experience beyond the need still gives a full bar, never more.
  Target = std::min(PlayerDataInfo::Exp / need, 1.0f);
  if (init) {
    // Rounds down to whole steps: 10 of 120 is 0.083, so 8 steps. The small addend saves a step
    // when float rounding lands just below a whole number.
    _steps = static_cast<int>(std::floor(Target * kFullSteps + 1e-4f));
    CurrExpPercent = Target;
    ShowFill(Target);
  }
}

void ExpContronl::Update(float dt) {
  if (Target > CurrExpPercent) {
    GameTime += dt;
    // One call moves the bar by one step at most, and the time left over is dropped, so slow
    // frames lengthen the filling.
    if (GameTime >= kStep) {
      GameTime = 0.0f;
      _steps = std::min(_steps + 1, kFullSteps);
      // Computed from the step count rather than summed, so rounding errors do not build up.
      CurrExpPercent = _steps * kStep;
      ShowFill(CurrExpPercent);
      if (_steps >= kFullSteps) LevelUp();
    }
    return;
  }
  // The bar stands full while the experience has reached the need: the level-up is still owed.
  if (_steps >= kFullSteps && PlayerDataInfo::Exp >= NeedExp(PlayerDataInfo::Level)) LevelUp();
}

void ExpContronl::LevelUp() {
  Log("LevelUp!!!!");
  PlayerDataInfo::Level += 1;
  // Any surplus is dropped: 130 of 120 at level 2 becomes level 3 with 0.
  PlayerDataInfo::Exp = 0.0f;
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Level, PlayerDataInfo::Level);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Exp, PlayerDataInfo::Exp);
  Velnora::Iphone12Panel::SetTestLevel(PlayerDataInfo::Level);
  // Must follow the two resets above: it puts the step count back to 0, so Update does not level
  // up again.
  UpdateExpView(true);
  isNeedCallAnyway = true;
  Log(std::string("isNeedCallAnyway:") + (isNeedCallAnyway ? "True" : "False"));
}
