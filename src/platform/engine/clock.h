#pragma once
// The two time channels of the engine.
namespace platform {

enum class Clock {
  Game,  // scaled time: stands still while the time scale is 0
  Real,  // unscaled time: always runs with the frames
};

}  // namespace platform
