#include "content/sound_synth.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace content {
namespace {

TEST(SoundSynthTest, EveryClipIsAudibleShortAndBelowFullScale) {
  for (std::string_view name : SoundSynth::ClipNames()) {
    PcmClip clip = SoundSynth::Make(name);
    SCOPED_TRACE(std::string(name));
    ASSERT_GT(clip.Frames(), 1000u);
    EXPECT_EQ(clip.samples.size() % PcmClip::kChannels, 0u);
    int peak = 0;
    double energy = 0;
    for (int16_t s : clip.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      energy += static_cast<double>(s) * s;
    }
    EXPECT_LT(peak, 32767 * 0.7);  // headroom: several effects can overlap before the mixer clips
    EXPECT_GT(peak, 32767 * 0.3);
    EXPECT_GT(energy / static_cast<double>(clip.samples.size()), 1e5);
    if (name == "bgm1") {
      EXPECT_TRUE(clip.loops);
      EXPECT_GT(clip.Seconds(), 10);
      // The loop seam is smooth: the jump from the last to the first sample is like any other step.
      int seam = std::abs(clip.samples.front() - clip.samples[clip.samples.size() - 2]);
      EXPECT_LT(seam, 2000);
    } else {
      EXPECT_FALSE(clip.loops);
      EXPECT_LT(clip.Seconds(), 2);
      EXPECT_EQ(clip.samples.back(), 0);  // ends silent: no click
      EXPECT_LT(std::abs(clip.samples.front()), 200);
    }
  }
}

TEST(SoundSynthTest, ClipsAreDistinctAndUnknownNamesAreEmpty) {
  EXPECT_NE(SoundSynth::Make("game_connect1").samples, SoundSynth::Make("game_connect2").samples);
  EXPECT_EQ(SoundSynth::Make("game_connect9").samples.size(), 0u);
  EXPECT_EQ(SoundSynth::Make("nope").samples.size(), 0u);
  EXPECT_EQ(SoundSynth::Make("DL_Win").samples, SoundSynth::Make("DL_Win").samples);
}

}  // namespace
}  // namespace content
