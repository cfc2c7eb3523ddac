#pragma once
// A one-shot burst of particles: parameters only; the backend draws them from Particle(i). Positions are
// analytic (no per-particle state): particle i leaves the node's origin in a direction and with a speed
// drawn from a small deterministic random stream of `seed` and i, falls with `gravity`, and fades from
// startColor to endColor over `lifetime`. Local units of the node.
// It plays on Awake (playOnAwake) or Play(); with destroyWhenDone its node is destroyed when the last
// particle has died (a one-shot burst that cleans up after itself).
#include <cstdint>
#include <memory>

#include "platform/engine/behaviour.h"
#include "platform/engine/color.h"
#include "platform/engine/sprite.h"
#include "platform/engine/vec2.h"

namespace platform {

class ParticleBurst : public Behaviour {
 public:
  int count = 20;
  float speedMin = 2.0f;
  float speedMax = 4.0f;
  float lifetime = 0.6f;  // seconds of game time
  float size = 0.15f;     // local units (start size; shrinks to sizeEnd)
  float sizeEnd = 0.0f;
  float spreadDegrees = 360.0f;  // around directionDegrees
  float directionDegrees = 90.0f;
  float gravity = 0.0f;  // local units / s^2, downwards
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  const Sprite* sprite = nullptr;  // null: a round dot
  uint32_t seed = 1;
  bool playOnAwake = true;
  bool destroyWhenDone = false;

  struct Particle {
    bool alive = false;
    Vec2 position;  // local
    float size = 0;
    Color color;
  };

  void Play();
  void Stop();
  bool IsPlaying() const { return _playing; }
  float Elapsed() const { return _elapsed; }
  Particle ParticleAt(int index) const;

  void Awake() override;
  void Update(float dt) override;
  std::unique_ptr<Component> Clone() const override;
  ParticleBurst() = default;
  ParticleBurst(const ParticleBurst& other) = default;

 private:
  bool _playing = false;
  float _elapsed = 0.0f;
};

}  // namespace platform
