#pragma once
// The screen that tells the player the phone order is complete: the last advert of the order window
// was watched and the phone is on its way. It shows above every other screen of the module (an
// advert is often watched from a receipt) and stays until the player closes it.
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"

namespace Velnora {

class PhoneOrderDoneView : public platform::Behaviour {
 public:
  static constexpr const char* kTitle = "Order complete";
  static constexpr const char* kOk = "OK";

  platform::NodeRef _all;  // the content that pops
  platform::NodeRef _okBtn;

  void Open();
  void OnClickOk();

  void Start() override;
  void OnEnable() override;
};

}  // namespace Velnora
