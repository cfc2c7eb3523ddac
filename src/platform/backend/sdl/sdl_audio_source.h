#pragma once
// One voice on its own mixer channel.
#include <memory>

#include "platform/audio/audio_source.h"

namespace platform {

class SdlAudioOutput;

class SdlAudioSource : public AudioSource {
 public:
  SdlAudioSource(SdlAudioOutput& output, int channel);
  ~SdlAudioSource() override;
  bool IsPlaying() const override;

 protected:
  void OnPlay(const AudioClip& clip) override;
  void OnStop() override;
  void OnLevelChanged() override;

 private:
  // The output's channel and chunks, while the output lives.
  SdlAudioOutput* Output() const { return _alive.expired() ? nullptr : &_output; }
  friend class SdlAudioOutput;
  SdlAudioOutput& _output;
  std::weak_ptr<bool> _alive;
  int _channel;
  const AudioClip* _pending = nullptr;  // started before the device opened
};

}  // namespace platform
