/*
 * Stores clip name, volume and mute in the base before calling the backend's hook, so a hook
 * reading them sees the new values.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

void AudioSource::Play(const AudioClip& clip) {
  _clipName = clip.name;
  OnPlay(clip);
}

void AudioSource::Stop() { OnStop(); }

void AudioSource::SetVolume(float volume) {
  // NaN compares false with everything, so clamp could not bring it into range.
  if (std::isnan(volume)) {
    Log::Warn("audio: ignoring a volume that is not a number");
    return;
  }
  _volume = std::clamp(volume, 0.0f, 1.0f);
  OnLevelChanged();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  OnLevelChanged();
}

}  // namespace platform
