#pragma once
// The names of the player's stored values. The value names are part of the store keys, so they are
// spelled exactly as stored.
#include <string_view>

enum class LocalDataKey {
  Coin = 0,
  Level = 1,
  Exp = 2,
  HammerCount = 3,
  Dec1Count = 4,
  Add2Count = 5,
  CanCallFreePP = 6,
  CanCallFreeAM = 7,
};

// "Coin", "Level", ...; "Unknown" for a value outside the table.
std::string_view LocalDataKeyName(LocalDataKey key);
