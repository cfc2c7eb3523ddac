/*
 * Turns the audio settings into JSON text and back. Writing goes through AsWritten so that volumes
 * stay short and readable; reading starts from a default object and replaces one member at a time,
 * so a bad member costs only itself, while text that is no JSON object yields nothing and leaves
 * the choice of defaults to the caller.
 */
#include "util/audio/local_music_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/decimal_text.h"
#include "platform/core/json_guard.h"

namespace util {
namespace {

// The float's shortest text read back as a double, so 0.7f is written as 0.7, not 0.699999988.
double AsWritten(float value) { return std::strtod(platform::DecimalText::Shortest(value).c_str(), nullptr); }

// Integers count as numbers too: a stored 3 reads as 1.0, while "0.5" in quotes gives the
// fallback.
float ReadVolume(const nlohmann::json& object, const char* name, float fallback) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return fallback;
  // Clamped as a double first: a huge stored number must not overflow the float.
  return static_cast<float>(std::clamp(it->get<double>(), 0.0, 1.0));
}

// Only a JSON true or false counts; a stored 0 or 1 gives the fallback.
bool ReadSwitch(const nlohmann::json& object, const char* name, bool fallback) {
  const auto it = object.find(name);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

float LocalMusicInfo::ClampVolume(float value, float fallback) {
  // Tested first because comparisons with NaN are false, so clamp would let it through.
  if (std::isnan(value)) return fallback;
  return std::clamp(value, 0.0f, 1.0f);
}

std::string LocalMusicInfo::ToJson() const {
  // The ordered type writes members in the order they are assigned below.
  nlohmann::ordered_json object;
  object["BGValue"] = AsWritten(BGValue);
  object["EffectValue"] = AsWritten(EffectValue);
  object["IsBgMusic"] = IsBgMusic;
  object["IsEffectMusic"] = IsEffectMusic;
  object["IsShake"] = IsShake;
  return object.dump();
}

std::optional<LocalMusicInfo> LocalMusicInfo::FromJson(const std::string& text) {
  if (!platform::JsonGuard::Check(text).empty()) return std::nullopt;
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // line tests.
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return std::nullopt;
  LocalMusicInfo info;
  info.BGValue = ReadVolume(object, "BGValue", info.BGValue);
  info.EffectValue = ReadVolume(object, "EffectValue", info.EffectValue);
  info.IsBgMusic = ReadSwitch(object, "IsBgMusic", info.IsBgMusic);
  info.IsEffectMusic = ReadSwitch(object, "IsEffectMusic", info.IsEffectMusic);
  info.IsShake = ReadSwitch(object, "IsShake", info.IsShake);
  return info;
}

}  // namespace util
