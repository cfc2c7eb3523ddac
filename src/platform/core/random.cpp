#include "platform/core/random.h"

#include <random>

namespace platform {
namespace {

struct State {
  bool seeded = false;
  std::mt19937_64 sequence;
};

State& Source() {
  static State state;
  return state;
}

// A small generator made fresh for every draw: cheap to seed, so "a new generator per call" costs
// no more than the draw itself.
struct SplitMix64 {
  using result_type = uint64_t;
  uint64_t state;
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return ~uint64_t{0}; }
  uint64_t operator()() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

SplitMix64 NewGenerator() { return SplitMix64{Random::NewSeed()}; }

}  // namespace

void Random::Seed(uint64_t seed) {
  Source().seeded = true;
  Source().sequence.seed(seed);
}

void Random::Unseed() { Source().seeded = false; }

uint64_t Random::NewSeed() {
  if (Source().seeded) return Source().sequence();
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto generator = NewGenerator();
  return std::uniform_int_distribution<int>(min, max)(generator);
}

double Random::NextDouble() {
  auto generator = NewGenerator();
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

float Random::RangeFloat(float min, float max) {
  if (max <= min) return min;
  auto generator = NewGenerator();
  float value = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(generator);
  return value > max ? max : value;
}

}  // namespace platform
