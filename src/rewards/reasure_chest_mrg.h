#pragma once
// The chest game: four chests fly in showing their amounts, turn face down, gather in the middle and
// are dealt back to their slots in a random order; the player taps one, watches a rewarded advert
// and receives that chest's amount. The close button shows once the first advert attempt has ended.
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"

namespace platform {
class Button;
}

namespace Velnora {

class ReasureChest;

class ReasureChestMrg : public platform::Behaviour {
 public:
  static constexpr int kChests = 4;
  static constexpr float kFlyDelay = 0.4f;
  static constexpr float kFlySeconds = 0.8f;
  static constexpr float kFaceDownAt = 3.0f;
  static constexpr float kDealAfter = 2.0f;
  static constexpr float kTurnSeconds = 0.5f;

  std::vector<platform::WeakRef<ReasureChest>> _reasureChests;
  std::vector<platform::Vec3> _pos;
  platform::WeakRef<platform::Button> _closeBtn;
  platform::NodeRef _startpos;
  float _hopY = 1000.0f;  // local height of the hop into place (the scene fits it to the row)

  // Starts a chest game (the argument is the manager's object, not used).
  void ReasureChestsAnim(platform::Node* from);
  void OnClickClose();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine Deal();
  void FlyIn(ReasureChest* chest, int index);
  void TurnAndGather(ReasureChest* chest);

  bool _dealing = false;  // a game runs and its chests are not back in their slots yet
};

}  // namespace Velnora
