#include "platform/core/random.h"

#include <cmath>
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

// The draws below are made here, not by the standard library's distributions, whose steps differ
// from one library to another: the browser build (another library) must draw what the desktop
// draws from the same seed. They are the steps the desktop's library takes with a 64-bit generator,
// so a seed keeps the sequence it had.

// Uniform in [0, range): the high half of a 128-bit product, drawn again in the biased sliver.
uint64_t Below(SplitMix64& generator, uint64_t range) {
  __extension__ using Wide = unsigned __int128;
  Wide product = Wide{generator()} * range;
  auto low = static_cast<uint64_t>(product);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = Wide{generator()} * range;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

// Uniform in [0, 1): one draw over 2^64, kept below 1 where rounding reaches it.
template <typename Real>
Real Canonical(SplitMix64& generator) {
  const Real value = static_cast<Real>(generator()) / static_cast<Real>(18446744073709551616.0L);
  return value >= Real{1} ? std::nextafter(Real{1}, Real{0}) : value;
}

}  // namespace

void Random::Seed(uint64_t seed) {
  Source().seeded = true;
  Source().sequence.seed(seed);
}

// The sequence keeps its position, but that never shows: only Seed sets the flag again, and it
// restarts the sequence.
void Random::Unseed() { Source().seeded = false; }

uint64_t Random::NewSeed() {
  if (Source().seeded) return Source().sequence();
  std::random_device device;
  // Each device call yields 32 bits: one fills the upper half, the other the lower.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto generator = NewGenerator();
  const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min) + 1;
  return static_cast<int>(static_cast<uint64_t>(min) + Below(generator, span));
}

double Random::NextDouble() {
  auto generator = NewGenerator();
  return Canonical<double>(generator);
}

float Random::RangeFloat(float min, float max) {
  if (max <= min) return min;
  auto generator = NewGenerator();
  const float value = Canonical<float>(generator) * (std::nextafter(max, max + 1.0f) - min) + min;
  return value > max ? max : value;
}

}  // namespace platform
