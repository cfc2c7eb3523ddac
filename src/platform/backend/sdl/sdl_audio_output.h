#pragma once
// The audio output on SDL_mixer: every source is one mixer channel (the music is just a looping
// source), clips become mixer chunks once and are kept while the output lives. When no audio device
// opens, Open() answers false and the app keeps the silent output.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the device; false (logged) when there is none.
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;

  std::unique_ptr<AudioSource> CreateSource() override;
  // The chunk for a clip (made on first use, again when the clip's samples change); null on failure.
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  // A free mixer channel for a new source.
  int NewChannel();
  void ReleaseChannel(int channel);

 private:
  friend class SdlAudioSource;
  SdlAudioOutput() = default;
  // Sources may outlive the output (process shutdown order); they check this before touching it.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  struct Converted {
    Mix_Chunk* chunk = nullptr;
    uint32_t version = 0;
    Uint8* buffer = nullptr;
  };
  std::map<const AudioClip*, Converted> _chunks;
  int _channels = 0;
  std::vector<int> _free;
  int _frequency = 0;
  Uint16 _format = 0;
  int _deviceChannels = 0;
};

}  // namespace platform
