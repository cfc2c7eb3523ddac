/*
 * Passes each request straight to the platform's random source.
 */
#include "util/random_x.h"

#include "platform/core/random.h"

namespace Velnora {

double RandomX::NextDouble() { return platform::Random::NextDouble(); }

}  // namespace Velnora
