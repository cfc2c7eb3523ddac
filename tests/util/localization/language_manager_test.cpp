/*
 * Exercises the language manager against the small table of the fixture: finding a text, putting a
 * value in place of a star, choosing and storing the language, finding pictures and coping with
 * bad tables. Most tests set LanguageKey directly, which picks the column without touching the
 * store or the message bus; SetLanguage is tested apart because it does both. Lookups that find
 * nothing usable answer with the key itself, so many checks compare the answer with the key and
 * then look in the log to tell the cases apart.
 */
#include "util/localization/language_manager.h"

#include <gtest/gtest.h>

#include "localization_fixture.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/store/preference_store.h"
#include "util/localization/language_mgr.h"
#include "util/message_center.h"

namespace {

using localizationtest::LocalizationTest;
using ToolUtil::LanguageManager;
using ToolUtil::LanguageType;
using Velnora::ToolUtil::LanguageMgr;

constexpr const char* kEmptyBanner = "-----------LanguageManager--------------------------";

TEST_F(LocalizationTest, TextLookupFollowsTheCurrentColumnAndFallsBackToTheKey) {
  struct Case {
    LanguageType language;
    const char* key;
    const char* expected;
    size_t emptyBanners;  // the three-line "= null" report writes two banners
  };
  // Start has a text in each of the 18 columns. Short has only En and ID, so Kr, at index 17, lies
  // past the end of its row and must be handled without reading there.
  const Case cases[] = {
      {LanguageType::En, "Start", "Start", 0},
      {LanguageType::JP, "Start", "スタート", 0},
      {LanguageType::Kr, "Start", "시작", 0},
      {LanguageType::IDN, "Start", "Mulai", 0},
      {LanguageType::JP, "Unknown key", "Unknown key", 0},  // unknown: the key, no log
      {LanguageType::PT, "Empty", "Empty", 2},              // empty text: the key, reported
      {LanguageType::ID, "Short", "Pendek", 0},
      {LanguageType::Kr, "Short", "Short", 2},  // row without a Kr column: like an empty text
      {LanguageType::Thai, "Plain", "Plain", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Cleared for each case, otherwise banners of earlier cases would be counted too.
    log->Clear();
    Manager().LanguageKey = c.language;
    EXPECT_EQ(Manager().GetTextByKey(c.key), c.expected);
    EXPECT_EQ(log->Count(kEmptyBanner), c.emptyBanners);
    EXPECT_EQ(log->Contains(std::string(c.key) + " = null !!!!!!!!!!!!!!!!!!!!!!"), c.emptyBanners > 0);
  }
}

// The table holds Start twice, and the later row has SECOND ROW in the PT column. Seeing Iniciar
// proves that the later row did not replace the first.
TEST_F(LocalizationTest, TheFirstRowOfAKeyWins) {
  Manager().LanguageKey = LanguageType::PT;
  EXPECT_EQ(Manager().GetTextByKey("Start"), "Iniciar");
}

TEST_F(LocalizationTest, InsertionReplacesTheFirstStarAndDropsTextAfterASecondOne) {
  LanguageMgr& access = *LanguageMgr::Instance();
  Manager().LanguageKey = LanguageType::En;
  EXPECT_EQ(access.GetValueToKey("Coins * today", 5), "Coins 5 today");
  // The stars cut the text into a, b and c; the value goes between the first two and c is lost,
  // giving a5b.
  EXPECT_EQ(access.GetValueToKey("a*b*c", "5"), "a5b");
  EXPECT_EQ(access.GetValueToKey("Win *", "<color=#B2842F>1h2m3s</color>"),
            "Win <color=#B2842F>1h2m3s</color>");
  Manager().LanguageKey = LanguageType::JP;
  // The Japanese text begins with its star, so the value comes first: an empty piece before the
  // star must not be mistaken for a missing one.
  EXPECT_EQ(access.GetValueToKey("Win *", "3"), "3勝");
  Manager().LanguageKey = LanguageType::Kr;
  EXPECT_EQ(access.GetValueToKey("Coins * today", "7"), "오늘 코인 7");
}

TEST_F(LocalizationTest, TheEnglishCopyIsShownInEnglishOnlyAndTheKeyStillFindsTheRow) {
  // The copy maps a key to the English words to show. The number under Bad is skipped and logged,
  // while the other two entries still load.
  Manager().LoadEnglishCopy(R"({"Coins * today": "* coins today", "Start": "Begin", "Bad": 3})", "copy");
  EXPECT_TRUE(log->Contains("entry \"Bad\" is not a text; skipped"));
  LanguageMgr& access = *LanguageMgr::Instance();
  Manager().LanguageKey = LanguageType::En;
  EXPECT_EQ(access.GetValueToKey("Start"), "Begin");
  // The key and the shown text have their stars in different places; the value follows the star of
  // the shown text.
  EXPECT_EQ(access.GetValueToKey("Coins * today", 5), "5 coins today");
  EXPECT_EQ(access.GetValueToKey("Unknown key"), "Unknown key");
  Manager().LanguageKey = LanguageType::JP;
  EXPECT_EQ(access.GetValueToKey("Start"), "スタート");
  // A broken copy leaves the keys' own English.
  Manager().LoadEnglishCopy("[1, 2]", "copy");
  // Start was Begin after the first load. Getting the key back shows that the failed load also
  // dropped the earlier copy.
  Manager().LanguageKey = LanguageType::En;
  EXPECT_EQ(access.GetValueToKey("Start"), "Start");
}

TEST_F(LocalizationTest, InsertionIntoATextWithoutAStarAnswersTheKey) {
  Manager().LanguageKey = LanguageType::JP;
  log->Clear();
  // Plain has a Japanese text, but with no star in it the value has no place to go. The key is
  // answered instead of the translation, and the log line carries both.
  EXPECT_EQ(Manager().GetTextByKey("Plain", "3"), "Plain");
  EXPECT_TRUE(log->Contains("-----------------------------LanguageManager--------------------------"));
  EXPECT_TRUE(log->Contains("Plain * null !!!!!!!!!!!!!!!!!!!!!!プレーン"));
  // An unknown key has no star either.
  EXPECT_EQ(Manager().GetTextByKey("Nothing here", "3"), "Nothing here");
}

TEST_F(LocalizationTest, SetLanguageLogsStoresAndAnnouncesTheChange) {
  int announcements = 0;
  auto handler = Velnora::ToolUtil::DelMessageDelivery::Of(
      [&](const Velnora::ToolUtil::MessageEntity* entity) {
        EXPECT_EQ(entity, nullptr);
        ++announcements;
      },
      &announcements);
  // The listener counts into a local variable by reference, so it has to be removed before this
  // test returns.
  Velnora::ToolUtil::MessageCenter::AddMsgListener("AmendInitLanguageTool", handler);

  Manager().SetLanguage(LanguageType::Vi);
  EXPECT_EQ(Manager().LanguageKey, LanguageType::Vi);
  // The store holds the position of the language, counted from En as 0, which makes Vi 7.
  EXPECT_EQ(platform::Prefs().GetInt("AmendInitLanguageType"), 7);
  EXPECT_TRUE(log->Contains("Vi"));
  EXPECT_EQ(announcements, 1);

  Velnora::ToolUtil::MessageCenter::RemoveMsgListener("AmendInitLanguageTool", handler);
}

TEST_F(LocalizationTest, TheStoredLanguageIsReadBackAndAnUnknownOneReadsAsEnglish) {
  EXPECT_EQ(Manager().LanguageType(), LanguageType::En);  // nothing stored: LanguageKey
  Manager().LanguageKey = LanguageType::Fr;
  // With nothing stored, the getter answers with whatever LanguageKey holds at the moment.
  EXPECT_EQ(Manager().LanguageType(), LanguageType::Fr);

  platform::Prefs().SetInt("AmendInitLanguageType", 17);
  EXPECT_EQ(Manager().LanguageType(), LanguageType::Kr);
  // Reading the stored language also writes it to LanguageKey, which was Fr until now; later
  // lookups use that field.
  EXPECT_EQ(Manager().LanguageKey, LanguageType::Kr);

  // 17 is the last known value, so 18 is the first one beyond the range, and -1 lies just below
  // it. LanguageKey must end up at En too, or the text lookup would use a column that does not
  // exist.
  for (int stored : {18, -1, 1000}) {
    SCOPED_TRACE(stored);
    platform::Prefs().SetInt("AmendInitLanguageType", stored);
    EXPECT_EQ(Manager().LanguageType(), LanguageType::En);
    EXPECT_EQ(Manager().LanguageKey, LanguageType::En);
    EXPECT_EQ(Manager().GetTextByKey("Start"), "Start");
  }
  EXPECT_TRUE(log->Contains("stored language 1000 is unknown"));
}

TEST_F(LocalizationTest, ImagesComeFromTheLanguageFolderElseFromEnglish) {
  platform::Sprite english;
  english.width = 10;
  platform::Sprite japanese;
  japanese.width = 20;
  // The returned pointers identify the registered sprites, so the checks below can tell which
  // folder answered.
  const platform::Sprite* en = platform::Resources::RegisterSprite("Imgs/En/P1/Coin", english);
  const platform::Sprite* jp = platform::Resources::RegisterSprite("Imgs/JP/P1/Coin", japanese);

  Manager().LanguageKey = LanguageType::JP;
  EXPECT_EQ(LanguageMgr::Instance()->GetImg("P1/Coin"), jp);
  EXPECT_TRUE(log->Contains("P1/Coin"));
  Manager().LanguageKey = LanguageType::PT;
  EXPECT_EQ(Manager().GetImgByKey("P1/Coin"), en);
  // Neither the PT folder nor the English one has this picture, and the caller gets null.
  EXPECT_EQ(Manager().GetImgByKey("P2/Coin"), nullptr);
}

TEST_F(LocalizationTest, AMalformedTableLeavesEveryKeyShowingItself) {
  Manager().LoadTable("{ not json", "broken");
  EXPECT_TRUE(Manager().DicLanguageManager.empty());
  EXPECT_TRUE(log->Contains("broken is not a JSON array of rows"));

  // Rows count from 0 in the log. Rows 0 and 5 are kept; row 1 is a plain text, row 2 is empty,
  // row 3 holds numbers and row 4 has a null among its texts, which rejects the whole row. That
  // leaves the two entries checked below.
  Manager().LoadTable(R"([["Ok", "Oke"], "not a row", [], [1, 2], ["Also", null], ["Fine", "Baik"]])",
                      "mixed");
  EXPECT_EQ(Manager().DicLanguageManager.size(), 2u);
  EXPECT_TRUE(log->Contains("mixed row 1 is not a list of texts"));
  EXPECT_TRUE(log->Contains("mixed row 4 is not a list of texts"));
  Manager().LanguageKey = LanguageType::ID;
  EXPECT_EQ(Manager().GetTextByKey("Fine"), "Baik");
  EXPECT_EQ(Manager().GetTextByKey("Also"), "Also");
}

TEST_F(LocalizationTest, WithoutATableAssetTheManagerStillAnswers) {
  // The fixture has already registered the table, so it must be dropped here, before the lookup.
  platform::Engine::Instance().Reset();  // also forgets the registered table
  EXPECT_EQ(Manager().GetTextByKey("Start"), "Start");
  EXPECT_TRUE(log->Contains("no language table"));
}

}  // namespace
