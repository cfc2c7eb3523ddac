#include "sim_options.h"

namespace economysim {

PlayerRange ShardRange(int players, int index, int count) {
  // Slice i holds players [i * n / N, (i + 1) * n / N): sizes differ by one at most.
  const auto bound = [players, count](int i) { return static_cast<int>(int64_t{players} * i / count); };
  return {bound(index), bound(index + 1)};
}

uint64_t PlayerSeed(uint64_t runSeed, int player) {
  // splitmix64 of the run's seed and the player's number.
  uint64_t z = runSeed + 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(player) + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace economysim
