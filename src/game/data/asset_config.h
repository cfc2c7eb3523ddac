#pragma once
// The designer's object slots of the game screen (the merge burst, the hammer marker, the cell tile)
// and the loader of the player's stored data, run when the game screen is created.
#include "platform/engine/behaviour.h"

namespace platform {
class Node;
}

class AssetConfig : public platform::Behaviour {
 public:
  static AssetConfig* instance;

  // Prototypes, kept hidden; the screens copy them.
  platform::Node* Coin_particle = nullptr;  // holds the particle emitter "FxBlockBoom"
  platform::Node* Hammer = nullptr;
  platform::Node* RectBg = nullptr;

  // Reads the player's data into PlayerDataInfo and puts the board into Link mode.
  void SetLocalData();

  void Awake() override;
  void OnDestroy() override;
};
