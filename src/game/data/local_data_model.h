#pragma once
// The typed key-value layer over the preference store: each value is kept as its JSON text under
// DataKey + the key's name. Reads of a missing or unreadable text answer the type's zero and note the
// key in LackKey, so the loader can put the game's defaults in its place.
#include <string>
#include <vector>

#include "game/data/local_data_key.h"

class LocalDataModel {
 public:
  static constexpr const char* DataKey = "DataKey_tabrune11999";

  // Supported for int, float and bool.
  template <class T>
  static void SetLocalDataByKey(LocalDataKey key, T vaule);
  template <class T>
  static T GetLocalDataByKey(LocalDataKey key);

  static std::string StoreKey(LocalDataKey key);

  // Keys found missing since start-up, in the order found; only grows.
  static std::vector<LocalDataKey> LackKey;
};
