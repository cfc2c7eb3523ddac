#pragma once
// The audio output of tests and the headless runs: nothing is heard, but each source knows whether it
// is still playing (by the clip's length on the engine's real clock, so effects finish while the game
// is paused), and the output remembers the latest plays for tests to read.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {

class SilentAudioOutput : public AudioOutput {
 public:
  struct Played {
    std::string clip;
    bool loop = false;
    float audibleVolume = 0.0f;  // what the player would hear when it started
    double at = 0.0;             // engine real time
  };
  static constexpr size_t kHistory = 512;

  SilentAudioOutput();
  std::unique_ptr<AudioSource> CreateSource() override;

  // The latest plays (at most kHistory), oldest first.
  std::vector<Played> Plays() const;
  void ClearPlays();
  size_t SourcesCreated() const { return _sourcesCreated; }

 private:
  // Shared with the sources, so a source never outlives what it reports to.
  std::shared_ptr<std::deque<Played>> _plays;
  size_t _sourcesCreated = 0;
};

}  // namespace platform
