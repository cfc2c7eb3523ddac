/*
 * Checks how player values travel between PlayerDataInfo's static fields and the preference store,
 * where each is kept as a JSON text under its own key. The fixture's Store and Stored go straight
 * to that raw text, so loading and saving are each tested against the stored form and not just
 * against each other. The last two tests need no fixture: one compares number colours with the
 * merge palette, the other checks the view size computed for various screen shapes.
 */
#include <gtest/gtest.h>

#include "content/merge_palette.h"
#include "game/data/color_config.h"
#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/data/widget_fit.h"
#include "platform/store/preference_store.h"
#include "support/test_env.h"

namespace {

class PlayerDataTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    // The fields are static and outlive a test, so a Coin of 45 left by one would otherwise greet
    // the next.
    PlayerDataInfo::ResetToInitial();
  }
  // The key is spelled out here instead of taken from the model, so a changed prefix, which would
  // cut players off from their saved values, fails these tests.
  static std::string Stored(const char* name) {
    return platform::Prefs().GetString(std::string("DataKey_tabrune11999") + name);
  }
  static void Store(const char* name, const std::string& text) {
    platform::Prefs().SetString(std::string("DataKey_tabrune11999") + name, text);
  }
};

TEST_F(PlayerDataTest, FreshInstallStartsWithTheDefaultsAndWritesNothing) {
  // Neither value is the default, so the checks below pass only if Load assigns defaults and does
  // not merely leave the fields alone.
  PlayerDataInfo::Coin = 77;
  PlayerDataInfo::HammerCount = 0;
  PlayerDataInfo::Load();
  EXPECT_EQ(PlayerDataInfo::Coin, 0);
  EXPECT_EQ(PlayerDataInfo::Level, 1);
  EXPECT_FLOAT_EQ(PlayerDataInfo::Exp, 0.0f);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 2);
  EXPECT_EQ(PlayerDataInfo::Dec1Count, 2);
  EXPECT_EQ(PlayerDataInfo::Add2Count, 2);
  EXPECT_TRUE(PlayerDataInfo::CanCallFreePP);
  EXPECT_TRUE(PlayerDataInfo::CanCallFreeAM);
  EXPECT_EQ(Stored("Coin"), "");
  // Shows that the key probed above is the right one; with a wrong key the empty result would
  // prove nothing.
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Coin, 1);
  EXPECT_EQ(Stored("Coin"), "1");
}

TEST_F(PlayerDataTest, StoredValuesLoadAsTheirTypes) {
  Store("Exp", "37.5");
  Store("CanCallFreePP", "false");
  Store("HammerCount", "7");
  // Written after "HammerCount", so a store that ignored case would load 9 instead of 7.
  Store("hammercount", "9");  // keys are case-sensitive
  Store("Level", "4");
  PlayerDataInfo::Load();
  EXPECT_FLOAT_EQ(PlayerDataInfo::Exp, 37.5f);
  EXPECT_FALSE(PlayerDataInfo::CanCallFreePP);
  EXPECT_TRUE(PlayerDataInfo::CanCallFreeAM);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 7);
  EXPECT_EQ(PlayerDataInfo::Level, 4);
}

TEST_F(PlayerDataTest, WritesAreValidJsonTexts) {
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Exp, 10.0f);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreeAM, false);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Level, -3);
  // A whole float keeps its ".0".
  EXPECT_EQ(Stored("Exp"), "10.0");
  EXPECT_EQ(Stored("CanCallFreeAM"), "false");
  EXPECT_EQ(Stored("Level"), "-3");
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Exp, 0.1f);
  EXPECT_FLOAT_EQ(LocalDataModel::GetLocalDataByKey<float>(LocalDataKey::Exp), 0.1f);
  EXPECT_TRUE(log->Contains("JsonData Set: 0.1"));
}

TEST_F(PlayerDataTest, UnreadableTextReadsAsMissingWithOneLogLine) {
  // Each text fails in its own way: letters after a number, a fraction for an integer, a string
  // for a float, a number for a bool, a value above the 32-bit limit of 2147483647, and an
  // unclosed object.
  const struct {
    const char* key;
    const char* text;
  } bad[] = {{"Coin", "12abc"},
             {"Level", "2.5"},
             {"Exp", "\"ten\""},
             {"CanCallFreePP", "1"},
             {"HammerCount", "99999999999"},
             {"Dec1Count", "{"}};
  for (auto& b : bad) Store(b.key, b.text);
  // A good value among the bad ones: one failure must not stop the other keys from loading.
  Store("Add2Count", "5");
  log->Clear();
  PlayerDataInfo::Load();
  EXPECT_EQ(PlayerDataInfo::Coin, 0);
  EXPECT_EQ(PlayerDataInfo::Level, 1);
  EXPECT_FLOAT_EQ(PlayerDataInfo::Exp, 0.0f);
  EXPECT_TRUE(PlayerDataInfo::CanCallFreePP);
  EXPECT_EQ(PlayerDataInfo::HammerCount, 2);
  EXPECT_EQ(PlayerDataInfo::Dec1Count, 2);
  EXPECT_EQ(PlayerDataInfo::Add2Count, 5);
  // One line for each bad entry; the valid Add2Count and the absent CanCallFreeAM add none.
  EXPECT_EQ(log->Count("unreadable value"), 6u);
}

TEST_F(PlayerDataTest, ASecondLoadKeepsWhatWasStoredSinceTheFirst) {
  PlayerDataInfo::Load();  // fresh: everything missing
  PlayerDataInfo::Coin = 45;
  // Had the first Load stored or remembered its defaults, the second could bring back 0 here.
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Coin, 45);
  LocalDataModel::SetLocalDataByKey(LocalDataKey::CanCallFreePP, false);
  PlayerDataInfo::Load();
  EXPECT_EQ(PlayerDataInfo::Coin, 45);
  EXPECT_FALSE(PlayerDataInfo::CanCallFreePP);
  EXPECT_TRUE(PlayerDataInfo::CanCallFreeAM);  // still missing: still the default
}

TEST(ColorConfigTest, NumbersAboveFifteenContinueFromThePalette) {
  EXPECT_EQ(ColorConfig::ForNumber(1), ColorConfig::ColorArray[0]);
  EXPECT_EQ(ColorConfig::ForNumber(15), ColorConfig::ColorArray[14]);
  // Above 15 every number still has a colour of its own, the same one the cube art is drawn in.
  EXPECT_NE(ColorConfig::ForNumber(16), ColorConfig::ColorArray[0]);
  // These lie 15 apart, so simply wrapping round the 15 entries would give both the same colour.
  EXPECT_NE(ColorConfig::ForNumber(16), ColorConfig::ForNumber(31));
  EXPECT_FLOAT_EQ(ColorConfig::ForNumber(33).g, content::MergePalette::Of(33).g);
  EXPECT_FLOAT_EQ(ColorConfig::ForNumber(100000).b, content::MergePalette::Of(100000).b);
  // Number n sits at index n - 1, so 0 would fall before the array; it gets the first colour
  // instead.
  EXPECT_EQ(ColorConfig::ForNumber(0), ColorConfig::ColorArray[0]);
  EXPECT_NEAR(ColorConfig::ColorArray[5].r, 138 / 255.0f, 1e-6);
}

TEST(WidgetFitTest, FitsTheDesignWidthAndStaysPositive) {
  WidgetFit fit;
  EXPECT_FALSE(fit.Fit(0, 1334).has_value());
  EXPECT_FALSE(fit.Fit(720, 0).has_value());
  EXPECT_NEAR(*fit.Fit(720, 1334), 5.5f, 1e-5);
  // Narrower than the design (a tall phone): bigger view.
  float tall = *fit.Fit(1080, 2400);
  EXPECT_TRUE(fit.Scales_Width);
  // 720/1334 is about 0.540 and 1080/2400 is 0.45, so the view grows by about 9%, from 5.5 to
  // 5.99.
  EXPECT_NEAR(tall, 5.5f * (1 + (720.0f / 1334 - 1080.0f / 2400)), 1e-5);
  // Wider: smaller view, and never zero or negative however wide.
  float wide = *fit.Fit(1334, 720);
  EXPECT_FALSE(fit.Scales_Width);
  // The formula for tall screens would give about -1.72 here (0.540 - 1.853 + 1 = -0.313, times
  // 5.5), so wide screens need a different one.
  EXPECT_GT(wide, 0.0f);
  EXPECT_GT(*fit.Fit(4000, 100), 0.0f);
}

}  // namespace
