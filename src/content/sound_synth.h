#pragma once
// Synthesises every clip the game plays (effects and the looping music) into PCM at start-up:
// soft sine and bell voices with smooth envelopes, normalised below full scale so nothing clips.
#include <string_view>
#include <vector>

#include "content/pcm_clip.h"

namespace content {

class SoundSynth {
 public:
  // The clip names of the game's audio folder.
  static const std::vector<std::string_view>& ClipNames();
  // Silent: the clip's length in silent samples, nothing synthesised (for a game that plays nothing).
  enum class Pcm { Synthesised, Silent };
  // The clip with that name; an unknown name gives an empty clip.
  static PcmClip Make(std::string_view name, Pcm pcm = Pcm::Synthesised);
};

}  // namespace content
