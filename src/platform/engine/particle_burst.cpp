/*
 * Computes particles on demand instead of simulating them: Update only advances one clock and ends
 * the burst once it reaches lifetime, while ParticleAt works out direction, speed and fade afresh
 * from that clock, the seed and the index. Asking twice in one frame therefore gives the same
 * particle, and Play restarts an identical burst by zeroing the clock.
 */
#include "platform/engine/particle_burst.h"

#include <cmath>

#include "platform/engine/node.h"

namespace platform {
namespace {
// A small deterministic hash stream (splitmix32-like) in [0, 1).
float Rand01(uint32_t seed, uint32_t i, uint32_t k) {
  uint32_t x = seed * 0x9E3779B9u ^ (i * 0x85EBCA6Bu) ^ (k * 0xC2B2AE35u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}
}  // namespace

void ParticleBurst::Play() {
  _playing = true;
  _elapsed = 0.0f;
}

void ParticleBurst::Stop() { _playing = false; }

void ParticleBurst::Awake() {
  if (playOnAwake) Play();
}

void ParticleBurst::Update(float dt) {
  if (!_playing) return;
  _elapsed += dt;
  if (_elapsed >= lifetime) {
    _playing = false;
    if (destroyWhenDone) Node::Destroy(node());
  }
}

ParticleBurst::Particle ParticleBurst::ParticleAt(int index) const {
  Particle p;
  if (!_playing || index < 0 || index >= count || lifetime <= 0) return p;
  float t = _elapsed;
  // Lives run from 70% to 100% of lifetime, 0.42 to 0.6 s by default, so no particle outlives the
  // burst.
  float life = lifetime * (0.7f + 0.3f * Rand01(seed, static_cast<uint32_t>(index), 3));
  if (t >= life) return p;
  float angle = (directionDegrees + (Rand01(seed, static_cast<uint32_t>(index), 1) - 0.5f) * spreadDegrees) *
                3.14159265f / 180.0f;
  float speed = speedMin + (speedMax - speedMin) * Rand01(seed, static_cast<uint32_t>(index), 2);
  float u = t / life;
  p.alive = true;
  p.position = {std::cos(angle) * speed * t, std::sin(angle) * speed * t - 0.5f * gravity * t * t};
  p.size = size + (sizeEnd - size) * u;
  p.color = {startColor.r + (endColor.r - startColor.r) * u, startColor.g + (endColor.g - startColor.g) * u,
             startColor.b + (endColor.b - startColor.b) * u, startColor.a + (endColor.a - startColor.a) * u};
  return p;
}

std::unique_ptr<Component> ParticleBurst::Clone() const { return std::make_unique<ParticleBurst>(*this); }

}  // namespace platform
