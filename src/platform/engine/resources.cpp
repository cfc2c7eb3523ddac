/*
 * Keeps sprites, audio clips and text assets in three separate stores built from one template, so
 * the same key may name one of each kind. The Register functions fill an empty name from the key
 * and hand the value to Put, which takes ownership. Plain lookups go through Get, which logs a
 * missing key, while the Has functions use Find and leave no trace. Even Get can change its store,
 * so calls from several threads need ordering from outside.
 */
#include "platform/engine/resources.h"

#include <map>
#include <memory>
#include <set>

#include "platform/core/log.h"

namespace platform {
namespace {

template <class T>
struct Store {
  std::map<std::string, std::unique_ptr<T>, std::less<>> byKey;
  std::map<std::string, std::string, std::less<>> byName;  // last path segment -> first key
  std::set<std::string, std::less<>> missingLogged;

  const T* Put(const std::string& key, T value) {
    auto it = byKey.find(key);
    if (it != byKey.end()) {
      // The old version is read before the assignment overwrites it: a stored 3 becomes 4,
      // whatever version the new value carries.
      uint32_t version = VersionOf(*it->second);
      *it->second = std::move(value);
      SetVersion(*it->second, version + 1);
      return it->second.get();
    }
    auto owned = std::make_unique<T>(std::move(value));
    const T* raw = owned.get();
    byKey.emplace(key, std::move(owned));
    // Only a key with a path gets a short name. After "A/num_3" and then "B/num_3", a bare "num_3"
    // still means "A/num_3".
    size_t slash = key.rfind('/');
    if (slash != std::string::npos) byName.emplace(key.substr(slash + 1), key);  // keeps the first
    missingLogged.erase(key);
    return raw;
  }
  const T* Find(std::string_view key) const {
    auto it = byKey.find(key);
    if (it != byKey.end()) return it->second.get();
    // An exact key wins over a short name, and partial paths do not match: "Cubes/num_3" will not
    // find "Textures/Cubes/num_3".
    if (key.find('/') == std::string_view::npos) {
      auto n = byName.find(key);
      if (n != byName.end()) {
        auto k = byKey.find(n->second);
        if (k != byKey.end()) return k->second.get();
      }
    }
    return nullptr;
  }
  const T* Get(std::string_view key, const char* kind) {
    const T* found = Find(key);
    if (!found && !missingLogged.count(key)) {
      missingLogged.emplace(key);
      Log::Warn(std::string("resources: no ") + kind + " \"" + std::string(key) + "\"");
    }
    return found;
  }
  void Clear() {
    byKey.clear();
    byName.clear();
    missingLogged.clear();
  }
  static uint32_t VersionOf(const T& t) {
    // A type without a version member counts as version 0, and SetVersion then does nothing.
    if constexpr (requires { t.version; }) return t.version;
    return 0;
  }
  static void SetVersion(T& t, uint32_t v) {
    if constexpr (requires { t.version; }) t.version = v;
    (void)t;
    (void)v;
  }
};

// Built on first use, so a registration made during static initialisation finds the store ready.
Store<Sprite>& Sprites() {
  static Store<Sprite> s;
  return s;
}
Store<AudioClip>& Clips() {
  static Store<AudioClip> s;
  return s;
}
Store<TextAsset>& Texts() {
  static Store<TextAsset> s;
  return s;
}

std::string NameOf(const std::string& key) {
  size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

const Sprite* Resources::RegisterSprite(const std::string& key, ::platform::Sprite sprite) {
  if (sprite.name.empty()) sprite.name = NameOf(key);
  return Sprites().Put(key, std::move(sprite));
}
const AudioClip* Resources::RegisterAudioClip(const std::string& key, ::platform::AudioClip clip) {
  if (clip.name.empty()) clip.name = NameOf(key);
  return Clips().Put(key, std::move(clip));
}
const TextAsset* Resources::RegisterTextAsset(const std::string& key, ::platform::TextAsset asset) {
  if (asset.name.empty()) asset.name = NameOf(key);
  return Texts().Put(key, std::move(asset));
}
const TextAsset* Resources::RegisterText(const std::string& key, std::string text) {
  ::platform::TextAsset a;
  a.text = std::move(text);
  return RegisterTextAsset(key, std::move(a));
}

const Sprite* Resources::Sprite(std::string_view key) { return Sprites().Get(key, "sprite"); }
const AudioClip* Resources::AudioClip(std::string_view key) { return Clips().Get(key, "audio clip"); }
const TextAsset* Resources::TextAsset(std::string_view key) { return Texts().Get(key, "text asset"); }
bool Resources::HasSprite(std::string_view key) { return Sprites().Find(key) != nullptr; }
bool Resources::HasAudioClip(std::string_view key) { return Clips().Find(key) != nullptr; }
bool Resources::HasTextAsset(std::string_view key) { return Texts().Find(key) != nullptr; }

std::vector<std::string> Resources::SpriteKeys(std::string_view prefix) {
  std::vector<std::string> out;
  // The map's order makes the result sorted. Full keys are compared, so the prefix "num" does not
  // match "Textures/num_3".
  for (auto& [k, v] : Sprites().byKey)
    if (k.compare(0, prefix.size(), prefix) == 0) out.push_back(k);
  return out;
}

// Frees the stored values, so pointers from earlier lookups must not be used afterwards.
void Resources::Clear() {
  Sprites().Clear();
  Clips().Clear();
  Texts().Clear();
}

}  // namespace platform
