// The audio output is usable before its device opens: what starts early plays once it is open.
// SDL's dummy audio driver stands in for a sound card.
#include "platform/backend/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/test_env.h"

namespace platform {
namespace {

class SdlAudioOutputTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    clip.name = "tone";
    clip.samples.assign(44100, 1000);  // a second of a quiet tone
  }
  AudioClip clip;
};

TEST_F(SdlAudioOutputTest, SourcesStartedBeforeTheDeviceOpensPlayOnceItIsOpen) {
  SdlAudioOutput output;
  auto music = output.CreateSource();
  auto effect = output.CreateSource();
  auto stopped = output.CreateSource();
  music->SetLoop(true);
  music->Play(clip);
  music->SetVolume(0.5f);
  effect->Play(clip);
  stopped->Play(clip);
  stopped->Stop();
  auto gone = output.CreateSource();
  gone->Play(clip);
  gone.reset();  // dropped while waiting: nothing left to start
  EXPECT_FALSE(output.Opened());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(stopped->IsPlaying());

  ASSERT_TRUE(output.OpenDevice());
  EXPECT_TRUE(output.Opened());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FALSE(stopped->IsPlaying());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  auto later = output.CreateSource();
  later->Play(clip);
  EXPECT_TRUE(later->IsPlaying());
}

TEST_F(SdlAudioOutputTest, WithoutADeviceWaitingSourcesFallSilent) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioOutput output;
  auto music = output.CreateSource();
  music->SetLoop(true);
  music->Play(clip);
  EXPECT_FALSE(output.OpenDevice());
  EXPECT_FALSE(music->IsPlaying());
  music->Play(clip);  // still nothing to play on, and nothing breaks
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(log->Contains("the game runs silent"));
}

}  // namespace
}  // namespace platform
