/*
 * Holds the player's progress in process-wide statics and fills them from the preference store.
 * Load reads the stored fields through LocalDataModel, then uses the keys newly noted in LackKey
 * to replace the zeros of missing values with the game's defaults. The defaults stand in three
 * places that must agree: the initialisers, ApplyDefault and ResetToInitial.
 */
#include "game/data/player_data_info.h"

#include "game/data/local_data_model.h"
#include "platform/core/static_state.h"

int PlayerDataInfo::Coin = 0;
int PlayerDataInfo::Level = 1;
float PlayerDataInfo::Exp = 0.0f;
int PlayerDataInfo::HammerCount = 2;
int PlayerDataInfo::Dec1Count = 2;
int PlayerDataInfo::Add2Count = 2;
bool PlayerDataInfo::CanCallFreePP = true;
bool PlayerDataInfo::CanCallFreeAM = true;
bool PlayerDataInfo::isHammer = false;
bool PlayerDataInfo::isDec1 = false;
bool PlayerDataInfo::isAdd2 = false;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "PlayerDataInfo", &PlayerDataInfo::ResetToInitial);
}  // namespace

namespace {

// A key without a case here is passed over, so a newly stored field needs its own case or it keeps
// the type's zero when missing.
void ApplyDefault(LocalDataKey key) {
  switch (key) {
    case LocalDataKey::Coin: PlayerDataInfo::Coin = 0; break;
    case LocalDataKey::Level: PlayerDataInfo::Level = 1; break;
    case LocalDataKey::Exp: PlayerDataInfo::Exp = 0.0f; break;
    case LocalDataKey::HammerCount: PlayerDataInfo::HammerCount = 2; break;
    case LocalDataKey::Dec1Count: PlayerDataInfo::Dec1Count = 2; break;
    case LocalDataKey::Add2Count: PlayerDataInfo::Add2Count = 2; break;
    case LocalDataKey::CanCallFreePP: PlayerDataInfo::CanCallFreePP = true; break;
    case LocalDataKey::CanCallFreeAM: PlayerDataInfo::CanCallFreeAM = true; break;
  }
}

}  // namespace

void PlayerDataInfo::Load() {
  // Only the keys found missing by this load take defaults: LackKey keeps every earlier miss too.
  size_t firstNew = LocalDataModel::LackKey.size();
  Coin = LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::Coin);
  Exp = LocalDataModel::GetLocalDataByKey<float>(LocalDataKey::Exp);
  Level = LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::Level);
  HammerCount = LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::HammerCount);
  CanCallFreeAM = LocalDataModel::GetLocalDataByKey<bool>(LocalDataKey::CanCallFreeAM);
  CanCallFreePP = LocalDataModel::GetLocalDataByKey<bool>(LocalDataKey::CanCallFreePP);
  Dec1Count = LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::Dec1Count);
  Add2Count = LocalDataModel::GetLocalDataByKey<int>(LocalDataKey::Add2Count);
  // Say an earlier load noted Coin at index 0 and 50 coins were stored since: this loop starts at
  // 1 and keeps the 50, while a start at 0 would wipe it.
  for (size_t i = firstNew; i < LocalDataModel::LackKey.size(); ++i) ApplyDefault(LocalDataModel::LackKey[i]);
}

// Changes memory only; the store keeps its values, so a later Load brings them back.
void PlayerDataInfo::ResetToInitial() {
  Coin = 0;
  Level = 1;
  Exp = 0.0f;
  HammerCount = Dec1Count = Add2Count = 2;
  CanCallFreePP = CanCallFreeAM = true;
  isHammer = isDec1 = isAdd2 = false;
}
