/*
 * Drives the game's music manager and the cash-out module's against a silent output and a clock
 * moved by hand. A setter changes MusicInfo and, unless told otherwise, the JSON text in the
 * preferences; Reset(false) followed by Instance() stands for the next run, which reads that text
 * again. An effect takes an idle source from the pool and is recorded under its clip name until it
 * is stopped by name or the finish check sees that it has ended. The tests therefore look at the
 * settings, the stored text, the sources and the records separately, since these can differ for a
 * while.
 */
#include "util/audio/music_util.h"

#include <cmath>

#include "audio_test_env.h"
#include "platform/engine/node.h"
#include "platform/engine/scene_manager.h"
#include "platform/store/preference_store.h"
#include "util/audio/music_name.h"
#include "util/audio/velnora_music_util.h"

namespace {

using audiotest::AudioTest;
using GameMusic = ToolUtil::MusicUtil;
using CashOutMusic = Velnora::ToolUtil::MusicUtil;

// The text stored on a first run and in place of unreadable settings. It is compared as a string,
// so member order and number format count.
constexpr const char* kDefaultsJson =
    R"({"BGValue":1.0,"EffectValue":1.0,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})";

// How many sources are on record for `clip`, 0 when it has no entry. A record can outlive its
// sound, so this may exceed the number really playing.
size_t Recorded(const util::MusicUtilBase& music, const std::string& clip) {
  auto it = music.CurrEffectPlayingSources.find(clip);
  return it == music.CurrEffectPlayingSources.end() ? 0 : it->second.size();
}

// How many pool sources are sounding now, whatever the records say.
size_t PlayingEffects(const util::MusicUtilBase& music) {
  size_t playing = 0;
  for (const auto& source : music.AllEffectSources) playing += source->IsPlaying() ? 1 : 0;
  return playing;
}

TEST_F(AudioTest, FirstRunStoresTheDefaultsAtOnce) {
  // This check has to precede Instance(), which creates the manager and writes the key.
  ASSERT_FALSE(platform::Prefs().HasKey("ssss-MusicInfo"));
  auto& music = GameMusic::Instance();
  EXPECT_EQ(music.MusicInfo, util::LocalMusicInfo{});
  EXPECT_EQ(platform::Prefs().GetString("ssss-MusicInfo"), kDefaultsJson);
  EXPECT_EQ(music.node()->Name(), "Music");
  EXPECT_TRUE(music.node()->KeptOnLoad());
  EXPECT_EQ(music.AllEffectSources.size(), 10u);
  EXPECT_TRUE(music.BgSource->Loop());
  EXPECT_FALSE(music.BgSource->IsPlaying());
  EXPECT_EQ(&GameMusic::Instance(), &music);
  EXPECT_TRUE(log->Contains("True"));  // the game's instance writes IsBgMusic when it is made
}

TEST_F(AudioTest, StoredSettingsAreReadAndDamagedOnesBecomeTheStoredDefaults) {
  struct Case {
    const char* stored;
    util::LocalMusicInfo expected;
    const char* storedAfter;  // nullptr: unchanged
  };
  // Reading does not write back: volumes of 7 and -1 are clamped to 1 and 0 in memory while the
  // stored text keeps 7 and -1. Only text that is no object is replaced in the store.
  const Case cases[] = {
      {R"({"BGValue":0.5,"EffectValue":0.25,"IsBgMusic":false,"IsEffectMusic":true,"IsShake":false})",
       {0.5f, 0.25f, false, true, false},
       nullptr},
      {R"({"BGValue":7,"EffectValue":-1,"IsBgMusic":true,"IsEffectMusic":true,"IsShake":true})",
       {1.0f, 0.0f, true, true, true},
       nullptr},
      {"not json at all", {}, kDefaultsJson},
      {"[true]", {}, kDefaultsJson},
      {"", {}, kDefaultsJson},
  };
  for (const auto& c : cases) {
    platform::Engine::Instance().Reset(false);
    log->Clear();
    // The text must be in place before Instance() builds the new manager, because the settings are
    // read at that moment.
    platform::Prefs().SetString("ssss-MusicInfo", c.stored);
    auto& music = GameMusic::Instance();
    EXPECT_EQ(music.MusicInfo, c.expected) << c.stored;
    EXPECT_EQ(platform::Prefs().GetString("ssss-MusicInfo"), c.storedAfter ? c.storedAfter : c.stored)
        << c.stored;
    EXPECT_EQ(music.BgSource->Mute(), !c.expected.IsBgMusic);
    // Empty text also yields the defaults but counts as nothing stored, so no parse complaint is
    // expected; "[true]" is expected to log one.
    const bool damaged = c.storedAfter && *c.stored;
    EXPECT_EQ(log->Contains("do not parse"), damaged) << c.stored;
  }
}

TEST_F(AudioTest, EverySettingChangeIsStoredAndReadByTheNextRun) {
  {
    // The inner block ends this reference before the reset below, after which it must not be used.
    auto& music = GameMusic::Instance();
    music.SetBgMusicSwitch(false);
    music.SetEffectMusicSwitch(false);
    music.SetShakeSwitch(false);
    music.SetBgMusicValue(0.7f);
    music.SetEffectMusicValue(0.3f);
    // All five changes must be in the one stored string, so a later setter may not write back an
    // older value of another member.
    EXPECT_EQ(platform::Prefs().GetString("ssss-MusicInfo"),
              R"({"BGValue":0.7,"EffectValue":0.3,"IsBgMusic":false,"IsEffectMusic":false,"IsShake":false})");
  }
  platform::Engine::Instance().Reset(false);
  EXPECT_EQ(GameMusic::Instance().MusicInfo, (util::LocalMusicInfo{0.7f, 0.3f, false, false, false}));
}

TEST_F(AudioTest, VolumesAreClampedAndOnlyKeptWhenAsked) {
  auto& music = GameMusic::Instance();
  music.PlayBGMusic("bgm1");
  struct Case {
    float value;
    float expected;
  };
  // The order of the cases matters: NaN leaves the volume as it was, so the last case expects the
  // 0.4 set just before it.
  for (auto [value, expected] :
       {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}, Case{std::nanf(""), 0.4f}}) {
    music.SetBgMusicValue(value);
    music.SetEffectMusicValue(value);
    EXPECT_FLOAT_EQ(music.MusicInfo.BGValue, expected) << value;
    EXPECT_FLOAT_EQ(music.MusicInfo.EffectValue, expected) << value;
    EXPECT_FLOAT_EQ(music.BgSource->Volume(), expected) << value;
  }
  EXPECT_TRUE(log->Contains("not a number"));
  const std::string kept = platform::Prefs().GetString("ssss-MusicInfo");
  // With false the change is heard but not stored: the source plays at 0.9 while the text still
  // holds 0.4, which the next run would read.
  music.SetBgMusicValue(0.9f, false);
  music.SetEffectMusicValue(0.9f, false);
  EXPECT_EQ(platform::Prefs().GetString("ssss-MusicInfo"), kept);
  EXPECT_FLOAT_EQ(music.BgSource->Volume(), 0.9f);

  // An effect takes the effect volume of the moment it starts.
  music.PlayEffectMusic("butoon");
  EXPECT_FLOAT_EQ(output->Plays().back().audibleVolume, 0.9f);
}

TEST_F(AudioTest, ElevenOverlappingEffectsGrowThePoolToElevenAndFinishedOnesAreReused) {
  auto& music = GameMusic::Instance();
  for (int i = 0; i < 10; ++i) music.PlayEffectMusic("level_up");
  EXPECT_EQ(music.AllEffectSources.size(), 10u);
  // All ten sources are busy with the 2 s clip, so this play has to add one.
  music.PlayEffectMusic("level_up");
  EXPECT_EQ(music.AllEffectSources.size(), 11u);
  EXPECT_EQ(Recorded(music, "level_up"), 11u);
  EXPECT_EQ(PlayingEffects(music), 11u);

  backend.Advance(1.0);  // halfway through the 2 s clip
  EXPECT_EQ(Recorded(music, "level_up"), 11u);
  // 1.0 + 1.1 = 2.1 s, past the end of all eleven clips, which started at the same moment.
  backend.Advance(1.1);
  EXPECT_EQ(PlayingEffects(music), 0u);
  EXPECT_EQ(Recorded(music, "level_up"), 0u);  // the finish check dropped the records

  // All eleven are idle again, so eleven plays fit without growth and only the twelfth adds a
  // source. The pool does not shrink when effects end.
  for (int i = 0; i < 11; ++i) music.PlayEffectMusic("butoon");
  EXPECT_EQ(music.AllEffectSources.size(), 11u);
  music.PlayEffectMusic("butoon");
  EXPECT_EQ(music.AllEffectSources.size(), 12u);
}

TEST_F(AudioTest, EffectsFinishOnTheRealClockWhileTheGameIsPaused) {
  auto& music = GameMusic::Instance();
  // Scale 0 stops game time. The 0.6 s that follow outlast the 0.5 s clip only on the real clock;
  // a check on game time would keep the record.
  platform::Engine::Instance().SetTimeScale(0.0f);
  music.PlayEffectMusic("butoon");
  backend.Advance(0.6);
  EXPECT_EQ(Recorded(music, "butoon"), 0u);
}

TEST_F(AudioTest, EffectsOffPlaysNothingAndMutesThePool) {
  auto& music = GameMusic::Instance();
  music.SetEffectMusicSwitch(false);
  output->ClearPlays();
  music.PlayEffectMusic("butoon");
  EXPECT_TRUE(output->Plays().empty());
  EXPECT_EQ(PlayingEffects(music), 0u);
  // The switch acts twice: new effects are refused and the existing sources are muted, which also
  // covers sounds already running.
  for (const auto& source : music.AllEffectSources) EXPECT_TRUE(source->Mute());
  EXPECT_TRUE(log->Contains("音效)switch:1"));

  music.SetEffectMusicSwitch(true);
  for (const auto& source : music.AllEffectSources) EXPECT_FALSE(source->Mute());
  music.PlayEffectMusic("butoon");
  // The effect refused earlier is not made up for; the single play is the one started after
  // switching on.
  ASSERT_EQ(output->Plays().size(), 1u);
  EXPECT_EQ(output->Plays()[0].clip, "butoon");
  EXPECT_FLOAT_EQ(output->Plays()[0].audibleVolume, 1.0f);
  EXPECT_TRUE(log->Contains("音效:1"));
}

TEST_F(AudioTest, MusicStartedWhileOffStaysSilentUntilPlayedAgain) {
  auto& music = GameMusic::Instance();
  // A volume other than 0 or the default 1 shows later that the setting itself survived the silent
  // start.
  music.SetBgMusicValue(0.8f);
  music.SetBgMusicSwitch(false);
  music.PlayBGMusic(ToolUtil::MusicName::game_background);
  EXPECT_TRUE(music.BgSource->IsPlaying());
  EXPECT_EQ(music.BgSource->Volume(), 0.0f);
  EXPECT_TRUE(music.BgSource->Mute());

  music.SetBgMusicSwitch(true);  // only unmutes
  EXPECT_FALSE(music.BgSource->Mute());
  // Two things kept the music silent, the mute flag and a source volume of 0. The switch clears
  // only the flag; PlayBGMusic applies the 0.8 again.
  EXPECT_EQ(music.BgSource->AudibleVolume(), 0.0f);

  music.PlayBGMusic(ToolUtil::MusicName::game_background);
  EXPECT_FLOAT_EQ(music.BgSource->AudibleVolume(), 0.8f);
  backend.Advance(31.0);  // longer than the clip: it loops
  EXPECT_TRUE(music.BgSource->IsPlaying());
  EXPECT_EQ(music.BgSource->ClipName(), "bgm1");
}

TEST_F(AudioTest, UnknownClipsAreIgnoredSilently) {
  auto& music = GameMusic::Instance();
  music.PlayBGMusic("bgm1");
  // Cleared after the real music has started, so the empty lists below speak for the unknown names
  // alone.
  log->Clear();
  output->ClearPlays();
  music.PlayBGMusic("no_such_clip");
  music.PlayEffectMusic("no_such_clip");
  music.StopTargetEffectMusic("no_such_clip");
  EXPECT_TRUE(output->Plays().empty());
  EXPECT_TRUE(log->Lines().empty());
  EXPECT_TRUE(music.BgSource->IsPlaying());  // the music that played goes on
  EXPECT_EQ(music.BgSource->ClipName(), "bgm1");
}

TEST_F(AudioTest, StopTargetStopsOnlyThatClipAndStopAllKeepsTheRecordsUntilTheFinishCheck) {
  auto& music = GameMusic::Instance();
  music.PlayEffectMusic("level_up");
  music.PlayEffectMusic("level_up");
  music.PlayEffectMusic("game_merge1");
  music.StopTargetEffectMusic("level_up");
  // Stopping by name removes the record at once, unlike StopAllEffectMusic below.
  EXPECT_EQ(music.CurrEffectPlayingSources.count("level_up"), 0u);
  EXPECT_EQ(PlayingEffects(music), 1u);
  EXPECT_EQ(Recorded(music, "game_merge1"), 1u);

  music.StopAllEffectMusic();
  EXPECT_EQ(PlayingEffects(music), 0u);
  EXPECT_EQ(Recorded(music, "game_merge1"), 1u);
  // One step is enough: the finish check goes by whether the source still plays, not by the clip's
  // length of 1 s.
  backend.Step();
  EXPECT_EQ(Recorded(music, "game_merge1"), 0u);
}

TEST_F(AudioTest, CoverStopsTheOthersAndStoppingTheOldClipLaterSparesTheNewOne) {
  auto& music = GameMusic::Instance();
  music.PlayEffectMusic("level_up");
  music.PlayEffectMusic("game_merge1", true);  // reuses the source level_up had
  EXPECT_EQ(PlayingEffects(music), 1u);
  // The source level_up once had now plays game_merge1, so a leftover record of the old clip must
  // not stop it.
  music.StopTargetEffectMusic("level_up");
  EXPECT_EQ(PlayingEffects(music), 1u);
  EXPECT_EQ(Recorded(music, "game_merge1"), 1u);
}

TEST_F(AudioTest, StopAllMusicMutesEverythingButKeepsTheSwitches) {
  auto& music = GameMusic::Instance();
  music.PlayBGMusic("bgm1");
  // Muting touches the sources and not the settings, so lifting the mute below brings the sound
  // back without using a switch.
  music.StopAllMusic();
  EXPECT_TRUE(music.BgSource->Mute());
  for (const auto& source : music.AllEffectSources) EXPECT_TRUE(source->Mute());
  EXPECT_TRUE(music.MusicInfo.IsBgMusic);
  EXPECT_TRUE(music.MusicInfo.IsEffectMusic);
  music.SetBgMute(false);
  music.SetEffectMute(false);
  EXPECT_FALSE(music.BgSource->Mute());
  EXPECT_FALSE(music.AllEffectSources.front()->Mute());
}

TEST_F(AudioTest, TheGamesSoundSwitchDoesNotSilenceTheCashOutModule) {
  auto& game = GameMusic::Instance();
  auto& cashOut = CashOutMusic::Instance();
  // The two managers have different types, so their addresses are compared through the common
  // base.
  EXPECT_NE(static_cast<util::MusicUtilBase*>(&game), static_cast<util::MusicUtilBase*>(&cashOut));
  EXPECT_EQ(cashOut.node()->Name(), "Music");
  game.SetEffectMusicSwitch(false);
  game.SetBgMusicSwitch(false);
  output->ClearPlays();
  game.PlayEffectMusic("butoon");
  cashOut.PlayEffectMusic("DL_Btn");
  ASSERT_EQ(output->Plays().size(), 1u);
  EXPECT_EQ(output->Plays()[0].clip, "DL_Btn");
  EXPECT_GT(output->Plays()[0].audibleVolume, 0.0f);
  EXPECT_TRUE(cashOut.MusicInfo.IsEffectMusic);
  // Each manager stores under its own key: the cash-out text still holds the defaults after both
  // of the game's switches went off.
  EXPECT_EQ(platform::Prefs().GetString("TnT-MusicInfo"), kDefaultsJson);
  EXPECT_NE(platform::Prefs().GetString("ssss-MusicInfo"), kDefaultsJson);
}

TEST_F(AudioTest, EachInstanceWritesItsOwnLogLines) {
  auto& cashOut = CashOutMusic::Instance();
  cashOut.SetBgMusicSwitch(false);
  EXPECT_TRUE(log->Contains("BGMusic)switch:False"));
  cashOut.PlayEffectMusic("DL_Btn");
  EXPECT_FALSE(log->Contains("音效:"));

  auto& game = GameMusic::Instance();
  // Cleared after the game's instance exists, since making it writes a line too. The game logs
  // effects but not its music switch; the cash-out module does the reverse.
  log->Clear();
  game.SetBgMusicSwitch(true);
  EXPECT_FALSE(log->Contains("BGMusic)switch:"));
}

TEST_F(AudioTest, VibrationIsOnlyASwitch) {
  auto& music = GameMusic::Instance();
  music.PlayShake(util::ShakeType::Long);
  // Even with the switch on, a shake sends nothing to the audio output.
  EXPECT_TRUE(output->Plays().empty());
  music.SetShakeSwitch(false);
  EXPECT_FALSE(music.MusicInfo.IsShake);
  EXPECT_EQ(util::LocalMusicInfo::FromJson(platform::Prefs().GetString("ssss-MusicInfo"))->IsShake, false);
}

TEST_F(AudioTest, TheManagerSurvivesASceneChange) {
  auto& music = GameMusic::Instance();
  music.PlayBGMusic("bgm1");
  // The manager's node is kept on load, so replacing the scene must leave both the instance and
  // its running music alone.
  platform::SceneManager::Load("Next", [] { platform::Node::Create("Board"); });
  backend.Step();
  EXPECT_EQ(&GameMusic::Instance(), &music);
  EXPECT_TRUE(music.BgSource->IsPlaying());
}

}  // namespace
