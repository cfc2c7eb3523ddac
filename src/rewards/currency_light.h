#pragma once
// A looping shine on a currency icon: a sweep across it every 2 to 4 seconds, or (with `_isScale`)
// a pulse that grows and fades, again and again, for as long as the object lives.
#include "platform/engine/behaviour.h"
#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"

namespace platform {
class Image;
}

namespace Velnora {

class CurrencyLight : public platform::Behaviour {
 public:
  static constexpr float kSweepFrom = -750.0f;
  static constexpr float kSweepWidth = 1500.0f;

  float Time = 1.5f;      // sweep duration
  bool _isScale = false;  // scene value: pulse instead of sweep
  platform::Vec3 _startPos{};
  platform::WeakRef<platform::Image> _light;

  void Start() override;
  void DoMove();
  void DOScale();
};

}  // namespace Velnora
