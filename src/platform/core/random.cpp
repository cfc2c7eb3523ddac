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

std::mt19937_64 NewGenerator() { return std::mt19937_64(Random::NewSeed()); }

}  // namespace

void Random::Seed(uint64_t seed) {
  Source().seeded = true;
  Source().sequence.seed(seed);
}

void Random::Unseed() { Source().seeded = false; }

bool Random::IsSeeded() { return Source().seeded; }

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
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(generator);
}

}  // namespace platform
