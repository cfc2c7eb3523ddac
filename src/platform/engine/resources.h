#pragma once
// Resources by name or path, registered by the backend or the app at start-up.
//
// A resource is registered under a key such as "num_3" or "Textures/Cubes/num_3". Lookups try the exact
// key first; a key without '/' also finds the first resource registered under a path ending in
// "/<key>". A missing key answers nullptr and logs one warning line per key (not again).
// Answered pointers stay valid until Clear(): registering a key again replaces the content in place
// (the version grows).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text_asset.h"

namespace platform {

class Resources {
 public:
  static const ::platform::Sprite* RegisterSprite(const std::string& key, ::platform::Sprite sprite);
  static const ::platform::AudioClip* RegisterAudioClip(const std::string& key, ::platform::AudioClip clip);
  static const ::platform::TextAsset* RegisterTextAsset(const std::string& key, ::platform::TextAsset asset);
  // Convenience: a text asset from a string.
  static const ::platform::TextAsset* RegisterText(const std::string& key, std::string text);

  static const ::platform::Sprite* Sprite(std::string_view key);
  static const ::platform::AudioClip* AudioClip(std::string_view key);
  static const ::platform::TextAsset* TextAsset(std::string_view key);
  // Without the log line for a missing key.
  static bool HasSprite(std::string_view key);
  static bool HasAudioClip(std::string_view key);
  static bool HasTextAsset(std::string_view key);
  // Every sprite key that starts with `prefix` (sorted).
  static std::vector<std::string> SpriteKeys(std::string_view prefix = "");

  static void Clear();
};

}  // namespace platform
