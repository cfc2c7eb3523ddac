#pragma once
// A sound: interleaved signed 16-bit samples owned by the resource, plus an opaque backend handle.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  mutable uintptr_t backendId = 0;
  uint32_t version = 0;

  double Length() const {
    return (sampleRate > 0 && channels > 0) ? static_cast<double>(samples.size()) / channels / sampleRate
                                            : 0.0;
  }
};

}  // namespace platform
