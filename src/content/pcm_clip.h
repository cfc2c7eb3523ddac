#pragma once
// A synthesised sound: interleaved signed 16-bit stereo samples.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct PcmClip {
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  std::string name;
  bool loops = false;
  std::vector<int16_t> samples;  // L, R, L, R, ...

  size_t Frames() const { return samples.size() / kChannels; }
  double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

}  // namespace content
