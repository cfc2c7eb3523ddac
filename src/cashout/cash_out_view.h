#pragma once
// The cash-out screen over the puzzle: the cash and gift-card balances and the buttons to the cash
// screen, the gift-card screen and the daily sign-in.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"
#include "util/message_center.h"

namespace platform {
class Text;
}

namespace Velnora {

class CashOutView : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "<Velnora> CashOutView ";

  platform::NodeRef _paypalBtn;
  platform::NodeRef _amazonBtn;
  platform::NodeRef _signBtn;
  platform::WeakRef<platform::Text> _usdText;
  platform::WeakRef<platform::Text> _amazonText;
  float _usd = 0.0f;
  float _amazon = 0.0f;
  platform::Vec3 paypalVec3;
  platform::Vec3 amazonVec3;
  platform::Vec3 signVec3;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void InitCash();
  void OnRefreshCash(const ToolUtil::MessageEntity* entity);

 private:
  bool _registered = false;
};

}  // namespace Velnora
