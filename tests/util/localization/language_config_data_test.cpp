// The shipped language table, as the game loads it from the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cashout/currency_cash_view.h"
#include "cashout/currency_condition_view.h"
#include "cashout/currency_count_down.h"
#include "cashout/currency_order_request.h"
#include "platform/assets/data_assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "rewards/iphone12_panel.h"
#include "rewards/recvie_view.h"
#include "rewards/reward_tips.h"
#include "rewards/timeleft_view.h"
#include "support/test_env.h"
#include "util/localization/language_manager.h"
#include "util/localization/language_table.h"

namespace {

using ToolUtil::LanguageTable;

// Parses the shipped table afresh for each test. In a row, index 0 is the key, which is the
// English text, and indexes 1 to 17 are the translations, each at the numeric value of its
// language.
class LanguageConfigDataTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
    // A fatal failure in SetUp keeps the test body from running, so a missing folder or asset is
    // reported once, here, and not as a series of missing keys.
    ASSERT_GT(platform::DataAssets::RegisterFolder(platform::DataAssets::DefaultFolder()), 0);
    const platform::TextAsset* asset = platform::Resources::TextAsset("DataAssets/LanguageConfig");
    ASSERT_NE(asset, nullptr);
    rows = LanguageTable::Parse(asset->text, "DataAssets/LanguageConfig");
    // The tests see only parsed rows, so a row the parser left out has to be caught through the
    // log.
    ASSERT_FALSE(log->Contains("skipped"));
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }

  // Finds a row by its exact key, byte for byte, or returns nullptr. The pointer leads into `rows`
  // and holds only while that vector is unchanged.
  const LanguageTable::Row* Find(const std::string& key) const {
    auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row[0] == key; });
    return found == rows.end() ? nullptr : &*found;
  }

  std::vector<LanguageTable::Row> rows;
};

// The colour and size tags of a text, with their values and repeats but without their order, since
// a translation may move words around. "<color=red>5</color>" gives "<color=red>" and "</color>";
// another colour would make the sets differ.
std::multiset<std::string> RichTags(const std::string& text) {
  static const std::regex tag("</?(color|size)(=[^>]*)?>");
  std::multiset<std::string> tags;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
    tags.insert(it->str());
  return tags;
}

TEST_F(LanguageConfigDataTest, EveryRowHasATranslationForEveryLanguageThatKeepsStarsAndTags) {
  // Without a lower bound, an almost empty table would pass the loop below.
  ASSERT_GE(rows.size(), 60u);
  std::set<std::string> keys;
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0]);
    EXPECT_TRUE(keys.insert(row[0]).second) << "duplicate key";
    // Object names carry keys after a "-" and insertions after a "=", so keys hold neither.
    EXPECT_EQ(row[0].find_first_of("-="), std::string::npos);
    // Must stop the test on failure, because column 13 is read by index further down.
    ASSERT_EQ(row.size(), 18u);
    auto stars = std::count(row[0].begin(), row[0].end(), '*');
    EXPECT_LE(stars, 1) << "an insertion text has one star";
    auto tags = RichTags(row[0]);
    // Starts at 1, since column 0 is the key that the others are measured against.
    for (size_t column = 1; column < row.size(); ++column) {
      SCOPED_TRACE(column);
      EXPECT_FALSE(row[column].empty());
      EXPECT_EQ(std::count(row[column].begin(), row[column].end(), '*'), stars);
      EXPECT_EQ(RichTags(row[column]), tags);
    }
    // The two Indonesian columns (ID and IDN) read the same.
    EXPECT_EQ(row[1], row[13]);
  }
}

TEST_F(LanguageConfigDataTest, TheKeysTheGameLooksUpAreThere) {
  // U+00A0 in UTF-8, which looks like a space but is a different key. It is joined on as a
  // separate string because a hex escape swallows the hex digits after it: in "\xA0ads" the
  // letters a and d would become part of the number.
  const std::string nbsp = "\xC2\xA0";
  // The odd wording is deliberate here: these are lookup keys and must match the table exactly.
  // Correcting one in the code alone would lose its translations.
  const std::vector<std::string> used = {
      "$",
      "GET",
      "Reach Level *",
      "Skip ads, lose rewards.",
      "Ad is not ready yet, please try again later.",
      "Skip" + nbsp + "ads," + nbsp + "lose" + nbsp + "rewards.",
      "Ad" + nbsp + "is" + nbsp + "not" + nbsp + "ready," + nbsp + "please" + nbsp + "try" + nbsp + "again" +
          nbsp + "later.",
      "Have not reach the goal yet.",
      "Have not to reach more yet.",
      Velnora::CurrencyOrderRequest::kQueueText,
      "Watch * videos to apply directly without waiting",
      "The Amazon Gift Card will be cash out your account in 15 working days.",
      "The Paypal Gift Card will be cash out your account in 15 working days.",
  };
  for (const auto& key : used) EXPECT_NE(Find(key), nullptr) << key;
  // The no-break-space keys are distinct rows, byte for byte.
  EXPECT_NE(Find("Skip ads, lose rewards."), Find(used[5]));
  // This wording exists only with no-break spaces; the key with plain spaces has "yet" in it.
  EXPECT_EQ(Find("Ad is not ready, please try again later."), nullptr);
}

// The English shown in place of a key's own wording: each entry has its row, keeps the key's star and
// tags, and reads as English a player would write.
TEST_F(LanguageConfigDataTest, TheEnglishCopyRewritesOnlyKnownKeysAndKeepsTheirStars) {
  // Checked before the manager is made, so that a missing asset is not mistaken for an empty list
  // of rewrites.
  ASSERT_NE(platform::Resources::TextAsset("DataAssets/EnglishCopy"), nullptr);
  const ToolUtil::LanguageManager& manager = *ToolUtil::LanguageManager::Instance();  // reads it when made
  ASSERT_GE(manager.EnglishCopy.size(), 3u);
  for (const auto& [key, text] : manager.EnglishCopy) {
    EXPECT_NE(Find(key), nullptr) << key;
    EXPECT_EQ(std::count(key.begin(), key.end(), '*'), std::count(text.begin(), text.end(), '*')) << key;
    EXPECT_EQ(RichTags(key), RichTags(text)) << key;
    // An entry equal to its key would change nothing on screen.
    EXPECT_NE(key, text);
  }
  // Only the displayed English says "coins"; the key keeps "gold" because the other languages are
  // found through it.
  EXPECT_EQ(manager.EnglishCopy.at("Not enough gold!"), "Not enough coins!");
  EXPECT_EQ(manager.EnglishCopy.at("Have not reach the goal yet."), "You have not reached the goal yet.");
}

// Every toast is shown through its key: without a row the player reads English in every language.
TEST_F(LanguageConfigDataTest, EveryToastHasARow) {
  using namespace Velnora;
  // `shownBy` serves only the failure message. Keys given as constants follow a change in their
  // class, while those written out here have to be changed by hand along with the code that shows
  // them.
  const struct {
    const char* shownBy;
    const char* key;
  } toasts[] = {
      {"reward screens, skipped advert", RewardTips::kSkipped},
      {"reward screens, no advert", RewardTips::kNoAdvert},
      {"sign-in, goal not reached", RewardTips::kNotYet},
      {"receipt, second reward refused", RecvieView::kSecondRefused},
      {"phone prize, order complete", Iphone12Panel::kDone},
      {"time-left screen", TimeleftView::kNotYet},
      {"condition panel, request failed", CurrencyConditionView::kRequestFailed},
      {"condition panel, no answer yet", CurrencyConditionView::kWaiting},
      {"condition panel, skipped advert", CurrencyConditionView::kSkipped},
      {"condition panel, no advert", CurrencyConditionView::kNoAdvert},
      {"countdown and order queue", CurrencyCountDown::kNotYet},
      {"account entry, no email", CurrencyCashView::kNoEmail},
      {"account entry, no account", CurrencyCashView::kNoAccount},
      {"account entry, malformed email", CurrencyCashView::kBadEmail},
      {"account entry, malformed account", CurrencyCashView::kBadAccount},
      {"phone order, no name", CurrencyCashView::kNoName},
      {"phone order, no address", CurrencyCashView::kNoAddress},
      {"phone order, no phone", CurrencyCashView::kNoPhone},
      {"phone order, malformed phone", CurrencyCashView::kBadPhone},
      {"account entry, gift card sent", CurrencyCashView::kAmazonSent},
      {"account entry, cash sent", CurrencyCashView::kPaypalSent},
      {"buy screen, no coins", "Not enough gold!"},
      {"buy screen, skipped advert", "Skip ads, lose rewards."},
      {"buy screen, no advert", "Ad is not ready yet, please try again later."},
      {"start-up, unreadable store", "Saved progress could not be read"},
      {"start-up, store rescued", "Saved progress was damaged; what could be read was kept"},
      {"start-up, store not writable", "Progress cannot be saved"},
  };
  for (const auto& toast : toasts) EXPECT_NE(Find(toast.key), nullptr) << toast.shownBy << ": " << toast.key;
}

TEST_F(LanguageConfigDataTest, TranslationsAreInTheirOwnScript) {
  // A spot check that columns were not shifted: each script shows up in its own column.
  const LanguageTable::Row* row = Find("Settings");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((*row)[3], "設定");            // JP
  EXPECT_EQ((*row)[4], "การตั้งค่า");         // Thai
  EXPECT_EQ((*row)[5], "Настройки");       // Ru
  EXPECT_EQ((*row)[8], "الإعدادات");       // Ar
  EXPECT_EQ((*row)[11], "设置");           // CN
  EXPECT_EQ((*row)[12], "Einstellungen");  // De
  EXPECT_EQ((*row)[16], "設定");           // TW
  EXPECT_EQ((*row)[17], "설정");           // Kr
}

}  // namespace
