#pragma once
// Uniform numbers for the advert pacing.
namespace Velnora {

class RandomX {
 public:
  // In [0, 1), from a freshly seeded generator.
  static double NextDouble();
};

}  // namespace Velnora
