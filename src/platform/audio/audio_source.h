#pragma once
// One voice of the audio output: plays one clip at a time, once or looping, at a volume, muted or not.
// The base keeps the state every backend shares; a backend plays the sound in the hooks.
#include <string>

#include "platform/engine/audio_clip.h"

namespace platform {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Starts `clip` from its beginning, replacing what the source played. The clip belongs to Resources.
  void Play(const AudioClip& clip);
  void Stop();
  // True from Play until a clip that does not loop has run its length, or until Stop.
  virtual bool IsPlaying() const = 0;

  // Read by the next Play.
  void SetLoop(bool loop) { _loop = loop; }
  // Clamped to 0..1; not a number is ignored. Applies at once, also to a playing clip.
  void SetVolume(float volume);
  // A muted source keeps playing (and keeps its place) but is not heard.
  void SetMute(bool mute);

  bool Loop() const { return _loop; }
  float Volume() const { return _volume; }
  bool Mute() const { return _mute; }
  // The level the player hears: 0 while muted.
  float AudibleVolume() const { return _mute ? 0.0f : _volume; }
  // Name of the clip last given to Play (empty before).
  const std::string& ClipName() const { return _clipName; }

 protected:
  AudioSource() = default;
  virtual void OnPlay(const AudioClip& clip) = 0;
  virtual void OnStop() = 0;
  // Volume or mute changed.
  virtual void OnLevelChanged() = 0;

 private:
  std::string _clipName;
  bool _loop = false;
  float _volume = 1.0f;
  bool _mute = false;
};

}  // namespace platform
