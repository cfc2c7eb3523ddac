#pragma once
// The sprite slots of the puzzle screens, filled when the game screen is laid out.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct Sprite;
}

class TextureConfig {
 public:
  static TextureConfig instance;

  struct NamedSprite {
    std::string name;
    const platform::Sprite* sprite = nullptr;
  };
  // Cube and feed pictures, looked up by name ("num_3", "num_+1").
  std::vector<NamedSprite> CoinSprite;
  const platform::Sprite* TipsSprite = nullptr;
  const platform::Sprite* HammerSprite = nullptr;
  const platform::Sprite* Dec1Sprite = nullptr;
  const platform::Sprite* Add2Sprite = nullptr;
  const platform::Sprite* UI_Money_Sprite = nullptr;
  const platform::Sprite* iconDec1 = nullptr;
  const platform::Sprite* iconAdd2 = nullptr;

  // The first of CoinSprite with that name, or null.
  const platform::Sprite* Find(std::string_view name) const;
  // Fills every slot from the registered resources (a missing picture leaves its slot empty).
  void LoadFromResources();
};
