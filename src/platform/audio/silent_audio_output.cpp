/*
 * Stands in for a real audio device by turning each play into a record and an end time.
 * CreateSource hands every source the same shared history, OnPlay appends to it, and Plays copies
 * it out, so later plays leave a copy already taken unchanged. Whether a source still plays is
 * worked out from the clock when asked.
 */
#include "platform/audio/silent_audio_output.h"

#include "platform/engine/engine.h"

namespace platform {
namespace {

double RealNow() { return Engine::Instance().Time().unscaledTime; }

class SilentAudioSource : public AudioSource {
 public:
  using History = std::deque<SilentAudioOutput::Played>;
  explicit SilentAudioSource(std::shared_ptr<History> history) : _history(std::move(history)) {}

  bool IsPlaying() const override {
    if (!_playing) return false;
    // A one-shot just runs out: a 2 s clip started at 10 s stops counting at 12 s, though _playing
    // stays true. A loop ends only through OnStop.
    return Loop() || RealNow() < _endsAt;
  }

 protected:
  void OnPlay(const AudioClip& clip) override {
    const double now = RealNow();
    _playing = true;
    _endsAt = now + clip.Length();
    _history->push_back({clip.name, Loop(), AudibleVolume(), now});
    if (_history->size() > SilentAudioOutput::kHistory) _history->pop_front();
  }
  void OnStop() override { _playing = false; }
  void OnLevelChanged() override {}

 private:
  std::shared_ptr<History> _history;
  bool _playing = false;
  double _endsAt = 0.0;
};

}  // namespace

SilentAudioOutput::SilentAudioOutput() : _plays(std::make_shared<std::deque<Played>>()) {}

std::unique_ptr<AudioSource> SilentAudioOutput::CreateSource() {
  ++_sourcesCreated;
  return std::make_unique<SilentAudioSource>(_plays);
}

std::vector<SilentAudioOutput::Played> SilentAudioOutput::Plays() const {
  return {_plays->begin(), _plays->end()};
}

void SilentAudioOutput::ClearPlays() { _plays->clear(); }

}  // namespace platform
