#pragma once
// Shared fixture of the audio tests: a reset engine on the headless clock, a fresh silent output and
// the clips the tests play, registered under the audio folder with known lengths.
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/silent_audio_output.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "support/test_env.h"

namespace audiotest {

// A clip of `seconds` length (1000 mono samples a second keep the tests light).
inline void RegisterClip(const std::string& name, double seconds) {
  platform::AudioClip clip;
  clip.name = name;
  clip.sampleRate = 1000;
  clip.channels = 1;
  clip.samples.assign(static_cast<size_t>(seconds * 1000), 0);
  platform::Resources::RegisterAudioClip("Audio/" + name, std::move(clip));
}

class AudioTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    auto made = std::make_unique<platform::SilentAudioOutput>();
    output = made.get();
    platform::AudioOutput::Install(std::move(made));
    RegisterClip("bgm1", 30.0);
    RegisterClip("butoon", 0.5);
    RegisterClip("game_merge1", 1.0);
    RegisterClip("level_up", 2.0);
    RegisterClip("DL_Btn", 0.5);
  }
  void TearDown() override {
    // The managers' sources go before the output that made them.
    platform::Engine::Instance().Reset();
    platform::AudioOutput::Install(std::make_unique<platform::SilentAudioOutput>());
    QuietTest::TearDown();
  }

  platform::HeadlessBackend backend;
  platform::SilentAudioOutput* output = nullptr;
};

}  // namespace audiotest
