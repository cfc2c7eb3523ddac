#pragma once
// The lose screen: replay.
#include "platform/engine/behaviour.h"

class LoseView : public platform::Behaviour {
 public:
  void OnClickReplay();
};
