#pragma once
// The pulsing entry button of the phone prize: opens the panel, shows the shopping form for the
// phone order, and counts the adverts of a running order. Retired once the order is complete.
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"
#include "util/message_entity.h"

namespace platform {
class Button;
}

namespace Velnora {

class Iphone12Panel;
class CurrencyCashView;

class Iphone12View : public platform::Behaviour {
 public:
  platform::WeakRef<platform::Button> _iphoneBtn;
  platform::WeakRef<Iphone12Panel> _iphoneView;
  platform::WeakRef<CurrencyCashView> _shoppingView;
  platform::Vec3 _iphone12Vec3{0, 0, 0};  // where the entry button slides to
  platform::Vec3 _rotation{0, 0, 10};

  void OpenShoppingView(const ToolUtil::MessageEntity* entity);
  void OnClickRedeemBtn(const ToolUtil::MessageEntity* entity);
  void AddOrderDeliveryShowAD(const ToolUtil::MessageEntity* entity);
  void SetIphone12View(const ToolUtil::MessageEntity* entity);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  platform::Routine Wiggle();
  void Handlers(bool add);
  bool _registered = false;
};

}  // namespace Velnora
