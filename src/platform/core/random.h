#pragma once
// The one uniform random source behind every random helper of the program.
// In production every draw comes from a freshly seeded generator; a test or bot seeds it
// once and every draw after that is reproducible.
#include <cstdint>

namespace platform {

class Random {
 public:
  // Deterministic from now on (tests, bots, benchmarks).
  static void Seed(uint64_t seed);
  // Back to fresh seeding for every generator handed out.
  static void Unseed();

  // A seed for a new generator: fresh entropy, or the next value of the seeded sequence.
  static uint64_t NewSeed();
  // Uniform integer in [min, max], both ends included; max < min answers min.
  static int Range(int min, int max);
  // Uniform in [0, 1).
  static double NextDouble();
  // Uniform in [min, max], both ends included.
  static float RangeFloat(float min, float max);
};

}  // namespace platform
