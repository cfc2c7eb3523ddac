/*
 * Checks the JSON form of the audio settings in both directions and the clamping of a volume.
 * Written text is compared character for character, read text by value. The optional result
 * separates text that is no JSON object (nullopt) from an object with gaps, which is filled from
 * the defaults.
 */
#include "util/audio/local_music_info.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using util::LocalMusicInfo;

TEST(LocalMusicInfoTest, WritesExactlyTheFiveMembersInOrderWithShortestNumbers) {
  EXPECT_EQ(LocalMusicInfo{}.ToJson(),
            R"({"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})");
  // 0.7f widened to a double is about 0.699999988, so the expected 0.7 needs the shortest decimal
  // that reads back as the same float.
  LocalMusicInfo info{0.7f, 0.0f, false, true, false};
  EXPECT_EQ(info.ToJson(),
            R"({"BGValue":0.7,"EffectValue":0.0,"IsBgMusic":false,"IsEffectMusic":true,"IsShake":false})");
  EXPECT_EQ(LocalMusicInfo::FromJson(info.ToJson()), info);
}

TEST(LocalMusicInfoTest, ReadsWhatItCanAndKeepsDefaultsForTheRest) {
  struct Case {
    const char* stored;
    std::optional<LocalMusicInfo> expected;
  };
  const LocalMusicInfo defaults;
  // A number too large for a float, 1e300, still counts as a volume and becomes 1.0. An object cut
  // off before its closing brace gives nothing, not even the member already complete.
  const Case cases[] = {
      {R"({"BGValue":0.25,"EffectValue":0.5,"IsBgMusic":false,"IsEffectMusic":false,"IsShake":false})",
       LocalMusicInfo{0.25f, 0.5f, false, false, false}},
      // members in another order, extra members
      {R"({"IsShake":false,"BGValue":0.5,"Other":3})", LocalMusicInfo{0.5f, 1.0f, true, true, false}},
      // missing and wrongly typed members keep their defaults
      {R"({"BGValue":"loud","IsBgMusic":1,"EffectValue":null})", defaults},
      {"{}", defaults},
      // volumes outside 0..1 are clamped
      {R"({"BGValue":3,"EffectValue":-0.5})", LocalMusicInfo{1.0f, 0.0f, true, true, true}},
      {R"({"BGValue":1e300})", LocalMusicInfo{1.0f, 1.0f, true, true, true}},
      // not an object, or not JSON at all
      {"[1,2]", std::nullopt},
      {"true", std::nullopt},
      {"{\"BGValue\":0.5", std::nullopt},
      {"ssss", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalMusicInfo::FromJson(c.stored), c.expected) << c.stored;
}

TEST(LocalMusicInfoTest, ClampVolumeKeepsTheFallbackForNotANumber) {
  // NaN compares false with both bounds, so the fallback decides; minus infinity is ordered and
  // clamps to 0.
  EXPECT_EQ(LocalMusicInfo::ClampVolume(std::nanf(""), 0.3f), 0.3f);
  EXPECT_EQ(LocalMusicInfo::ClampVolume(-INFINITY, 0.3f), 0.0f);
  EXPECT_EQ(LocalMusicInfo::ClampVolume(0.4f, 0.3f), 0.4f);
}

}  // namespace
