// The redeem store: prefixed keys, the key list and the values as texts.
#include "redeem/jex_store.h"

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "platform/store/preference_store.h"
#include "platform/store/sqlite_store.h"
#include "redeem/jex_achievement_manager.h"
#include "support/test_env.h"

using namespace JexNS;

// Checks how JexStore lays values out in the platform preferences, and how the active-day counter
// of JexAchievementManager builds on it. A write goes to the key with JEX_ in front and enters
// that name with a type number in JEX_all_keys, the list GetAll follows. The tests read back both
// through JexStore and directly from Prefs(). The installed preference store is shared by the
// whole process, so a test that swaps it has to put another back.
class JexStoreTest : public testsupport::QuietTest {};

TEST_F(JexStoreTest, KeyListRecordsEachKeyOnceWithItsType) {
  JexStore::SetInt("open_times", 1);
  JexStore::AddInt("open_times", 2);
  JexStore::SetFloat("cash_amount_PayPal", 12.5f);
  JexStore::SetString("last_date", "2024-01-02");
  JexStore::SetInt("a", 1);
  JexStore::SetInt("xa", 2);  // must not be mistaken for "a" in the list
  // Entries read name#type, with 1 for an int, 2 for a string and 3 for a float. The second write
  // to open_times raises it from 1 to 3 but adds no entry.
  EXPECT_EQ(platform::Prefs().GetString("JEX_all_keys"),
            "JEX_open_times#1,JEX_cash_amount_PayPal#3,JEX_last_date#2,JEX_a#1,JEX_xa#1,");
  EXPECT_EQ(platform::Prefs().GetInt("JEX_open_times"), 3);
  EXPECT_TRUE(log->Contains("jex:add key JEX_open_times"));
}

TEST_F(JexStoreTest, GetAllGivesTextsInWrittenOrder) {
  JexStore::SetInt("open_times", 4);
  JexStore::SetFloat("cash_amount_PayPal", 0.1f);
  JexStore::SetString("review_ids", ",a1");
  // Adds an entry with type 9 and one without a type; GetAll leaves both out instead of failing.
  platform::Prefs().SetString("JEX_all_keys",
                              platform::Prefs().GetString("JEX_all_keys") + "JEX_odd#9,broken,");
  JexStore::Entries expected{
      {"JEX_open_times", "4"}, {"JEX_cash_amount_PayPal", "0.1"}, {"JEX_review_ids", ",a1"}};
  EXPECT_EQ(JexStore::GetAll(), expected);
}

TEST_F(JexStoreTest, DaysActiveCountsCalendarDays) {
  JexAchievementManager::CountActiveDay("2024-03-01");
  EXPECT_EQ(JexStore::GetInt("active_day", 0), 1);
  JexAchievementManager::CountActiveDay("2024-03-01");
  EXPECT_EQ(JexStore::GetInt("active_day", 0), 1);
  // The count goes up once per new date, not by the days between: the jump from the 2nd to the 5th
  // adds one, giving 3.
  JexAchievementManager::CountActiveDay("2024-03-02");
  JexAchievementManager::CountActiveDay("2024-03-05");
  EXPECT_EQ(JexStore::GetInt("active_day", 0), 3);
  EXPECT_EQ(JexStore::GetString("last_date", ""), "2024-03-05");
  EXPECT_TRUE(log->Contains("jex:date has updated and reset some achieve"));
}

TEST_F(JexStoreTest, DateOfUsesTheLocalCalendar) {
  setenv("TZ", "UTC", 1);
  // The C library takes up a changed TZ only reliably after tzset, so the two calls go together.
  tzset();
  EXPECT_EQ(JexAchievementManager::DateOf(1700000000), "2023-11-14");
  // 36 hours after 22:13 on the 14th is 10:13 on the 16th, so two dates are crossed.
  EXPECT_EQ(JexAchievementManager::DateOf(1700000000 + 36 * 3600), "2023-11-16");
  setenv("TZ", "JST-9", 1);  // 22:13 UTC is already the next day nine hours east
  tzset();
  EXPECT_EQ(JexAchievementManager::DateOf(1700000000), "2023-11-15");
  // TZ belongs to the process; left in place, it would shift local dates in later tests.
  unsetenv("TZ");
  tzset();
}

TEST_F(JexStoreTest, WritesReachTheDiskWithoutAFlush) {
  std::string path = dataDir->File("prefs.db");
  platform::PreferenceStore::Install(platform::SqliteStore::Open(path));
  JexStore::SetFloat("cash_amount_PayPal", 3.25f);
  JexStore::SetInt("show_ad_number", 7);
  // The first store is still installed and open here, so the values cannot come from a write made
  // on closing.
  auto reopened = platform::SqliteStore::Open(path);  // a second reader sees what was committed
  EXPECT_FLOAT_EQ(reopened->GetFloat("JEX_cash_amount_PayPal"), 3.25f);
  EXPECT_EQ(reopened->GetInt("JEX_show_ad_number"), 7);
  EXPECT_NE(reopened->GetString("JEX_all_keys").find("JEX_show_ad_number#1,"), std::string::npos);
  // Puts a memory store back, so that later code does not go on writing to this database file.
  platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
}
