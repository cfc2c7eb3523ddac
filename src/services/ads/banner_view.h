#pragma once
// On the game screen: asks for the bottom banner while the screen is visible.
#include "platform/engine/behaviour.h"

namespace Velnora::Ad {

class BannerView : public platform::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velnora::Ad
