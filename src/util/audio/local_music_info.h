#pragma once
// The audio settings remembered between runs: two volumes and three switches. Stored as a JSON
// object with exactly these five members in this order.
#include <optional>
#include <string>

namespace util {

struct LocalMusicInfo {
  float BGValue = 1.0f;      // background music volume, 0 to 1
  float EffectValue = 1.0f;  // effect volume, 0 to 1
  bool IsBgMusic = true;
  bool IsEffectMusic = true;
  bool IsShake = true;

  bool operator==(const LocalMusicInfo&) const = default;

  // {"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true}
  std::string ToJson() const;
  // Nothing when the text is not a JSON object. A member that is missing or of the wrong type keeps
  // its default; volumes are clamped to 0..1.
  static std::optional<LocalMusicInfo> FromJson(const std::string& text);
  // A volume as the settings keep it: clamped to 0..1; not a number reads as `fallback`.
  static float ClampVolume(float value, float fallback);
};

}  // namespace util
