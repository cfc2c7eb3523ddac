#include "content/procedural_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/art_book.h"
#include "content/sound_synth.h"
#include "platform/engine/resources.h"

namespace content {
using platform::Resources;
using platform::Sprite;

namespace {

struct Registered {
  int width, height;
  float ppu;
  std::vector<float> border;
  size_t pixelBytes;
};

std::map<std::string, Registered> Snapshot() {
  std::map<std::string, Registered> out;
  for (const std::string& key : Resources::SpriteKeys()) {
    const Sprite* s = Resources::Sprite(key);
    out[key] = {s->width, s->height, s->pixelsPerUnit, {s->border, s->border + 4}, s->pixels.size()};
  }
  return out;
}

// The headless game sizes its pictures without drawing them: layouts, hit tests and animations must
// see exactly what the window's drawn pictures would give them.
TEST(ProceduralAssetsTest, UndrawnPicturesAreSizedExactlyAsDrawnOnes) {
  Resources::Clear();
  ProceduralAssets::RegisterAll();
  const auto drawn = Snapshot();
  Resources::Clear();
  ProceduralAssets::RegisterUndrawn();
  const auto undrawn = Snapshot();
  Resources::Clear();

  ASSERT_EQ(drawn.size(), undrawn.size());
  ASSERT_GT(drawn.size(), 80u);
  for (const auto& [key, d] : drawn) {
    SCOPED_TRACE(key);
    ASSERT_EQ(undrawn.count(key), 1u);
    const Registered& u = undrawn.at(key);
    EXPECT_EQ(u.width, d.width);
    EXPECT_EQ(u.height, d.height);
    EXPECT_FLOAT_EQ(u.ppu, d.ppu);
    EXPECT_EQ(u.border, d.border);
    EXPECT_EQ(d.pixelBytes, static_cast<size_t>(d.width) * d.height * 4);
    EXPECT_EQ(u.pixelBytes, 0u);
  }
}

// Headless the clips are not synthesised: each lasts exactly as long as its sound (the game times
// what follows a sound by it), and silent ones cost no synthesis.
TEST(ProceduralAssetsTest, UndrawnClipsLastExactlyAsLongAsTheSynthesisedOnes) {
  Resources::Clear();
  ProceduralAssets::RegisterUndrawn();
  for (std::string_view name : SoundSynth::ClipNames()) {
    SCOPED_TRACE(std::string(name));
    const PcmClip made = SoundSynth::Make(name);
    const platform::AudioClip* timed = Resources::AudioClip("Audio/" + std::string(name));
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->samples.size(), made.samples.size());
    EXPECT_EQ(timed->channels, PcmClip::kChannels);
    EXPECT_EQ(timed->sampleRate, PcmClip::kSampleRate);
    EXPECT_DOUBLE_EQ(timed->Length(), made.Seconds());
    EXPECT_TRUE(std::all_of(timed->samples.begin(), timed->samples.end(), [](int16_t s) { return s == 0; }));
  }
  EXPECT_EQ(SoundSynth::Make("bgm1", SoundSynth::Pcm::Silent).loops, true);
  EXPECT_EQ(SoundSynth::Make("pp_fly", SoundSynth::Pcm::Silent).loops, false);
  Resources::Clear();
}

}  // namespace
}  // namespace content
