/*
 * Turns a key into the text that ends its store key, so changing a string here would leave values
 * already saved under the old name unread.
 */
#include "game/data/local_data_key.h"

std::string_view LocalDataKeyName(LocalDataKey key) {
  switch (key) {
    case LocalDataKey::Coin: return "Coin";
    case LocalDataKey::Level: return "Level";
    case LocalDataKey::Exp: return "Exp";
    case LocalDataKey::HammerCount: return "HammerCount";
    case LocalDataKey::Dec1Count: return "Dec1Count";
    case LocalDataKey::Add2Count: return "Add2Count";
    case LocalDataKey::CanCallFreePP: return "CanCallFreePP";
    case LocalDataKey::CanCallFreeAM: return "CanCallFreeAM";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "Unknown";
}
