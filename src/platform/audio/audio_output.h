#pragma once
// The audio output the system plays through: it hands out sources; a looping source carries the
// background music, a pool of one-shot sources the effects (the pool belongs to the caller).
#include <memory>

#include "platform/audio/audio_source.h"

namespace platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // A new source: not playing, not looping, volume 1, not muted.
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;

  // The process-wide output. A silent one (SilentAudioOutput) until the app installs another;
  // install before the first source is made.
  static AudioOutput& Current();
  static void Install(std::unique_ptr<AudioOutput> output);
};

}  // namespace platform
