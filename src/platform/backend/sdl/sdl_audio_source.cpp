/*
 * Plays one clip at a time on a channel held from construction to destruction. Every use of the
 * output goes through Output(), which gives null once the output is gone, and the calls then do
 * nothing. Before the device opens a play is only noted.
 */
#include "platform/backend/sdl/sdl_audio_source.h"

#include <SDL_mixer.h>

#include <cmath>

#include "platform/backend/sdl/sdl_audio_output.h"

namespace platform {

SdlAudioSource::SdlAudioSource(SdlAudioOutput& output, int channel)
    : _output(output), _alive(output._alive), _channel(channel) {}

SdlAudioSource::~SdlAudioSource() {
  if (SdlAudioOutput* output = Output()) {
    output->Wait(this, false);
    output->ReleaseChannel(_channel);
  }
}

bool SdlAudioSource::IsPlaying() const {
  SdlAudioOutput* output = Output();
  if (!output) return false;
  if (output->Pending()) return _pending != nullptr;
  return output->Opened() && Mix_Playing(_channel) != 0;
}

void SdlAudioSource::OnPlay(const AudioClip& clip) {
  SdlAudioOutput* output = Output();
  if (!output) return;
  if (output->Pending()) {
    // Only the address is kept, so the clip must live until the device opens or the source stops.
    _pending = &clip;
    output->Wait(this, true);
    return;
  }
  if (!output->Opened()) return;  // no device: silent
  Mix_HaltChannel(_channel);
  Mix_Chunk* chunk = output->ChunkOf(clip);
  if (!chunk) return;
  // Level changes made before the device opened were dropped, so the volume is set here, ahead of
  // the first sample.
  OnLevelChanged();
  Mix_PlayChannel(_channel, chunk, Loop() ? -1 : 0);
}

void SdlAudioSource::OnStop() {
  SdlAudioOutput* output = Output();
  if (!output) return;
  _pending = nullptr;
  output->Wait(this, false);
  if (output->Opened()) Mix_HaltChannel(_channel);
}

void SdlAudioSource::OnLevelChanged() {
  if (!Output() || !Output()->Opened()) return;
  // Scales to the mixer's 0 to 128: a level of 0.5 gives 64.
  Mix_Volume(_channel, static_cast<int>(std::lround(AudibleVolume() * MIX_MAX_VOLUME)));
}

}  // namespace platform
