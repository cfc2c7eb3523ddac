#pragma once
// The hit points: five hearts; a turn without merges costs one, and at zero the game is lost.
#include "platform/engine/behaviour.h"

namespace platform {
class Node;
}

class HPControl : public platform::Behaviour {
 public:
  static HPControl* instance;
  int MaxHp = 5;
  int CurrHp = 5;
  platform::Node* HP_Parent = nullptr;  // its children are the hearts, in order

  void AddHP();
  void SubHP();
  void ResetHp();
  void ShowHp();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
