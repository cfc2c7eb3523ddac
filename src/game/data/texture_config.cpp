/*
 * Collects the puzzle's sprites from the registered resources into one shared instance.
 * LoadFromResources must run before Find or the named slots give anything but null.
 */
#include "game/data/texture_config.h"

#include "platform/core/static_state.h"
#include "platform/engine/resources.h"

TextureConfig TextureConfig::instance;

namespace {
// Back to the values above (test fixtures, the simulator's next player-day).
[[maybe_unused]] const bool kStaticsRegistered = platform::StaticState::Register(
    "TextureConfig", [] { TextureConfig::instance = TextureConfig{}; });
}  // namespace

// Matches the whole name, case included, and a duplicate name yields the entry loaded first.
const platform::Sprite* TextureConfig::Find(std::string_view name) const {
  for (const auto& entry : CoinSprite)
    if (entry.name == name) return entry.sprite;
  return nullptr;
}

void TextureConfig::LoadFromResources() {
  // Without this a second load would append duplicates, and Find would go on answering with the
  // old entries.
  CoinSprite.clear();
  for (const std::string& key : platform::Resources::SpriteKeys()) {
    // A picture registered under a path answers to its last segment.
    const size_t slash = key.rfind('/');
    // The key "cubes/num_3" becomes "num_3"; a key without a slash is used whole.
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    if (name.rfind("num_", 0) != 0) continue;
    if (const platform::Sprite* sprite = platform::Resources::Sprite(key))
      CoinSprite.push_back({std::move(name), sprite});
  }
  // Asks HasSprite first, so an unregistered picture gives null without a lookup.
  auto optional = [](const char* key) {
    return platform::Resources::HasSprite(key) ? platform::Resources::Sprite(key) : nullptr;
  };
  TipsSprite = optional("tips");
  HammerSprite = optional("hammer");
  Dec1Sprite = optional("dec1");
  Add2Sprite = optional("add2");
  UI_Money_Sprite = optional("coin");
  iconDec1 = optional("icon_dec1");
  iconAdd2 = optional("icon_add2");
}
