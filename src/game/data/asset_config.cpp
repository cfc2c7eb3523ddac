/*
 * Runs on creation: publishes the component as the shared instance, loads the stored player data,
 * then hands the loaded level to Iphone12Panel, so the load has to come first.
 */
#include "game/data/asset_config.h"

#include "game/board/game_mode.h"
#include "game/data/player_data_info.h"
#include "game/flow/game_manager.h"
#include "rewards/iphone12_panel.h"

AssetConfig* AssetConfig::instance = nullptr;

void AssetConfig::Awake() { SetLocalData(); }

void AssetConfig::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AssetConfig::SetLocalData() {
  instance = this;
  PlayerDataInfo::Load();
  Velnora::Iphone12Panel::SetTestLevel(PlayerDataInfo::Level);
  GameManager::CurrGameMode = GameMode::Link;
}
