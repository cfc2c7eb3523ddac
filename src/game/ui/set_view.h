#pragma once
// The settings screen: sound and vibration switches, restart, close.
#include "platform/engine/behaviour.h"

namespace platform {
class Node;
}

class SetView : public platform::Behaviour {
 public:
  platform::Node* SoundBtn = nullptr;  // each with a child "switch" holding "on" and "off"
  platform::Node* ShakeBtn = nullptr;

  void OnClickSoundBtn();
  void OnClickShakeBtn();
  void OnClickResetBtn();
  void OnClickCloseBtn();
  void CloseSetView();
  void DrawSwitches();

  void Start() override;
};
