#pragma once
// Field checks of the server's request readers (the decrypted JSON the clients send).
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace redeemserver {

// Every key is present and holds a string.
inline bool HasStrings(const nlohmann::json& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (!object.contains(key) || !object[key].is_string()) return false;
  return true;
}

}  // namespace redeemserver
