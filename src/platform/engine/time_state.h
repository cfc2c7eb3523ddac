#pragma once
// The engine's clocks as seen during a frame (Engine::Time()).
#include <cstdint>

namespace platform {

struct TimeState {
  double time = 0.0;               // game time: the sum of scaled frame times
  float deltaTime = 0.0f;          // this frame's scaled time (unscaledDeltaTime * timeScale)
  double unscaledTime = 0.0;       // real time: the sum of unscaled frame times
  float unscaledDeltaTime = 0.0f;  // this frame's real time
  float timeScale = 1.0f;          // 0 stops game time; Engine::SetTimeScale
  int64_t frameCount = 0;          // frames run so far (the current frame's number during a Tick)
};

}  // namespace platform
