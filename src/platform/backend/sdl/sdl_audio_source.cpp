#include "platform/backend/sdl/sdl_audio_source.h"

#include <SDL_mixer.h>

#include <cmath>

#include "platform/backend/sdl/sdl_audio_output.h"

namespace platform {

SdlAudioSource::SdlAudioSource(SdlAudioOutput& output, int channel)
    : _output(output), _alive(output._alive), _channel(channel) {}

SdlAudioSource::~SdlAudioSource() {
  if (SdlAudioOutput* output = Output()) output->ReleaseChannel(_channel);
}

bool SdlAudioSource::IsPlaying() const { return Output() && Mix_Playing(_channel) != 0; }

void SdlAudioSource::OnPlay(const AudioClip& clip) {
  SdlAudioOutput* output = Output();
  if (!output) return;
  Mix_HaltChannel(_channel);
  Mix_Chunk* chunk = output->ChunkOf(clip);
  if (!chunk) return;
  OnLevelChanged();
  Mix_PlayChannel(_channel, chunk, Loop() ? -1 : 0);
}

void SdlAudioSource::OnStop() {
  if (Output()) Mix_HaltChannel(_channel);
}

void SdlAudioSource::OnLevelChanged() {
  if (!Output()) return;
  Mix_Volume(_channel, static_cast<int>(std::lround(AudibleVolume() * MIX_MAX_VOLUME)));
}

}  // namespace platform
