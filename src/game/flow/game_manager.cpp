/*
 * The process begins with the game stopped and the mode at Top.
 */
#include "game/flow/game_manager.h"

bool GameManager::GameStart = false;
GameMode GameManager::CurrGameMode = GameMode::Top;
