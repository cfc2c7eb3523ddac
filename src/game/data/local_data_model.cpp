/*
 * Keeps single player values as JSON text in the preference store, one entry per key. Writing
 * turns the value into text and saves it; reading checks the text, parses it and converts it
 * strictly to the requested type. A missing or unfit value comes back as zero or false, and its
 * key goes into LackKey so that a caller can tell a default from a stored zero.
 */
#include "game/data/local_data_model.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/decimal_text.h"
#include "platform/core/json_guard.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/store/preference_store.h"

std::vector<LocalDataKey> LocalDataModel::LackKey;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "LocalDataModel", [] { LocalDataModel::LackKey.clear(); });
}  // namespace

namespace {

std::string ToJson(int value) { return std::to_string(value); }

// The shortest text that reads back as the same float; a whole float keeps its ".0".
std::string ToJson(float value) {
  std::string text = platform::DecimalText::Shortest(value);
  // JSON has no form for these values, and such a text would be unreadable later.
  if (text.empty() || text == "nan" || text == "inf" || text == "-inf") return "0.0";
  // A text with an exponent, such as 1e+20, already reads as a float and stays as it is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string ToJson(bool value) { return value ? "true" : "false"; }

template <class T>
std::optional<T> Parse(const nlohmann::json& json);

template <>
std::optional<int> Parse<int>(const nlohmann::json& json) {
  // Large unsigned values are caught before the signed read below, where 18446744073709551615
  // would turn into -1 and pass the range check.
  if (json.is_number_unsigned()) {
    auto value = json.get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  // A number written with a fraction, even 5.0, is refused as an int.
  if (!json.is_number_integer()) return std::nullopt;
  auto value = json.get<int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

template <>
std::optional<float> Parse<float>(const nlohmann::json& json) {
  if (!json.is_number()) return std::nullopt;
  double value = json.get<double>();
  // Written as a negated range so that NaN fails too; 1e39 fits a double but not a float and is
  // refused.
  if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(value);
}

template <>
std::optional<bool> Parse<bool>(const nlohmann::json& json) {
  if (!json.is_boolean()) return std::nullopt;
  return json.get<bool>();
}

}  // namespace

std::string LocalDataModel::StoreKey(LocalDataKey key) {
  return std::string(DataKey) + std::string(LocalDataKeyName(key));
}

template <class T>
void LocalDataModel::SetLocalDataByKey(LocalDataKey key, T vaule) {
  std::string text = ToJson(vaule);
  platform::Log::Debug("JsonData Set: " + text);
  // A failed write is only logged; the caller is not told.
  if (!platform::Prefs().SetString(StoreKey(key), text)) {
    platform::Log::Error("LocalDataModel: could not store " + StoreKey(key));
  }
}

template <class T>
T LocalDataModel::GetLocalDataByKey(LocalDataKey key) {
  std::string text = platform::Prefs().GetString(StoreKey(key));
  std::optional<T> value;
  if (!text.empty()) {
    if (std::string why = platform::JsonGuard::Check(text); !why.empty()) {
      platform::Log::Warn("LocalDataModel: value under " + StoreKey(key) + " refused: " + why);
    } else if (auto json = nlohmann::json::parse(text, nullptr, false); !json.is_discarded()) {
      value = Parse<T>(json);
    }
    if (!value)
      platform::Log::Warn("LocalDataModel: unreadable value under " + StoreKey(key) + ", read as missing");
  }
  if (!value) {
    // Not checked for duplicates: a key read twice while missing is listed twice. The default is
    // not written back to the store.
    LackKey.push_back(key);
    value = T{};
  }
  platform::Log::Debug("JsonData Get: " + ToJson(*value));
  return *value;
}

// The template bodies live in this file, so a further type needs its own lines here as well as a
// ToJson and a Parse.
template void LocalDataModel::SetLocalDataByKey<int>(LocalDataKey, int);
template void LocalDataModel::SetLocalDataByKey<float>(LocalDataKey, float);
template void LocalDataModel::SetLocalDataByKey<bool>(LocalDataKey, bool);
template int LocalDataModel::GetLocalDataByKey<int>(LocalDataKey);
template float LocalDataModel::GetLocalDataByKey<float>(LocalDataKey);
template bool LocalDataModel::GetLocalDataByKey<bool>(LocalDataKey);
