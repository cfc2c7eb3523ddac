#pragma once
// The audio output on SDL_mixer: every source is one mixer channel (the music is just a looping
// source), clips become mixer chunks once and are kept while the output lives. The output is made at
// once and the device opened later (opening it takes a while, and the first frame need not wait):
// what sources start before that plays once the device is open. When no device opens it stays silent.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace platform {

class SdlAudioSource;

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  // Opens the device and starts what waited for it; false (logged) when there is none.
  bool OpenDevice();
  bool Opened() const { return _opened; }
  // Not opened yet, nor failed to open: what starts now waits for the device.
  bool Pending() const { return !_opened && !_tried; }

  std::unique_ptr<AudioSource> CreateSource() override;
  // The chunk for a clip (made on first use, again when the clip's samples change); null on failure.
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  // A free mixer channel for a new source.
  int NewChannel();
  void ReleaseChannel(int channel);

 private:
  friend class SdlAudioSource;
  void Wait(SdlAudioSource* source, bool waiting);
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
  bool _opened = false;
  bool _tried = false;
  std::vector<SdlAudioSource*> _waiting;  // started before the device opened
};

}  // namespace platform
