#pragma once
// The merge burst: plays its child emitter "FxBlockBoom" once and removes itself when it has stopped.
#include <memory>

#include "platform/engine/behaviour.h"

class BoomEffect : public platform::Behaviour {
 public:
  void Update(float dt) override;
  std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<BoomEffect>(*this); }
  BoomEffect() = default;
  BoomEffect(const BoomEffect& other) = default;
};
