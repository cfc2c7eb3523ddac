#include "game/flow/game_manager.h"

#include "platform/core/static_state.h"

bool GameManager::GameStart = false;
GameMode GameManager::CurrGameMode = GameMode::Top;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register("GameManager", [] {
  GameManager::GameStart = false;
  GameManager::CurrGameMode = GameMode::Top;
});
}  // namespace
