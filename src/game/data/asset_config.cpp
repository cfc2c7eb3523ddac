/*
 * Publishes the game screen's prototype slots through instance and, on waking, brings the stored
 * player data into memory.
 */
#include "game/data/asset_config.h"

#include "game/board/game_mode.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_manager.h"
#include "platform/core/static_state.h"
#include "rewards/iphone12_panel.h"

AssetConfig* AssetConfig::instance = nullptr;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "AssetConfig", [] { AssetConfig::instance = nullptr; });
}  // namespace

void AssetConfig::Awake() { SetLocalData(); }

void AssetConfig::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AssetConfig::SetLocalData() {
  instance = this;
  PlayerDataInfo::Load();
  // Has to come after Load, because it passes on the level that was just read.
  Velnora::Iphone12Panel::SetTestLevel(PlayerDataInfo::Level);
  GameManager::CurrGameMode = GameMode::Link;
}
