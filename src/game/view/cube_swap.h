#pragma once
// The number change of one cube in progress: a newer change cancels an older one, so the picture set
// at the end of a shrink is always the latest number's.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/tween.h"

class CubeSwap : public platform::Component {
 public:
  platform::TweenHandle swap;
  std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<CubeSwap>(); }
};
