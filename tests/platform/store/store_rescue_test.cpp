// A damaged store gives up what it still holds: the rows of a store whose key index or one table
// page is damaged are read into the fresh store and the player is told so; an emptied file beside
// its key is damage, not a first run.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/store/sqlite_store.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using Notice = platform::PreferenceStore::Notice;

class StoreRescueTest : public testsupport::QuietTest {
 protected:
  std::string Path() const { return dataDir->File("prefs.db"); }

  // `rows` keys with values long enough to fill several table pages; one sealed account entry.
  void Write(int rows) {
    auto store = SqliteStore::Open(Path());
    for (int i = 0; i < rows; ++i)
      store->SetString(Key(i), std::string(100, static_cast<char>('a' + i % 26)));
    store->SetString("PayPalCashOutEMail1", "player@example.com");
    store->SetFloat("JEX_cash_PayPal", 8.76f);
  }
  static std::string Key(int i) { return "key" + std::to_string(i); }

  // Garbage over one page of the file: the page `sql` (on dbstat or sqlite_master) names.
  void Damage(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    const int page = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_prepare_v2(db, "PRAGMA page_size;", -1, &query, nullptr);
    sqlite3_step(query);
    const int pageSize = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::fstream file(Path(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    file << std::string(static_cast<size_t>(pageSize), '\xA5');
  }

  int Readable(const SqliteStore& store, int rows) const {
    int found = 0;
    for (int i = 0; i < rows; ++i) {
      const std::string value = store.GetString(Key(i));
      if (value.empty()) continue;
      EXPECT_EQ(value, std::string(100, static_cast<char>('a' + i % 26))) << Key(i);
      ++found;
    }
    return found;
  }

  // Files moved aside, their journals not counted.
  int MovedAside() const {
    int count = 0;
    for (auto& entry : fs::directory_iterator(dataDir->Path())) {
      const std::string name = entry.path().filename().string();
      count += name.rfind("prefs.db.corrupt-", 0) == 0 && name.find_first_of('-', 17) == std::string::npos;
    }
    return count;
  }
};

TEST_F(StoreRescueTest, EveryRowOfAStoreWithADamagedIndexIsKept) {
  Write(19);
  Damage("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1';");
  auto store = SqliteStore::Open(Path());
  EXPECT_TRUE(log->Contains("is damaged"));
  EXPECT_TRUE(log->Contains("rescued 21 readable entries"));
  EXPECT_EQ(MovedAside(), 1);
  EXPECT_EQ(store->TakeNotice(), Notice::ProgressRescued);
  EXPECT_EQ(Readable(*store, 19), 19);
  EXPECT_FLOAT_EQ(store->GetFloat("JEX_cash_PayPal"), 8.76f);
  EXPECT_EQ(store->GetString("PayPalCashOutEMail1"), "player@example.com");
  // The rescued store is a sound one: it reopens without a word.
  store.reset();
  auto again = SqliteStore::Open(Path());
  EXPECT_EQ(again->TakeNotice(), Notice::None);
  EXPECT_EQ(Readable(*again, 19), 19);
}

TEST_F(StoreRescueTest, ADamagedTablePageLosesOnlyItsOwnRows) {
  constexpr int kRows = 300;
  Write(kRows);
  Damage(
      "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET "
      "3;");
  auto store = SqliteStore::Open(Path());
  EXPECT_EQ(store->TakeNotice(), Notice::ProgressRescued);
  EXPECT_TRUE(log->Contains("readable entries of the damaged store"));
  const int kept = Readable(*store, kRows);
  EXPECT_GT(kept, kRows - 40) << "one leaf page holds a few dozen rows at most";
  EXPECT_LT(kept, kRows);
  EXPECT_EQ(MovedAside(), 1);
}

TEST_F(StoreRescueTest, AnEmptiedFileBesideItsKeyIsDamageNotAFirstRun) {
  Write(3);
  ASSERT_TRUE(fs::exists(dataDir->File("prefs.key")));
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(Path() + suffix);
  fs::resize_file(Path(), 0);
  auto store = SqliteStore::Open(Path());
  EXPECT_EQ(store->TakeNotice(), Notice::ProgressUnreadable);
  EXPECT_TRUE(log->Contains("is empty beside its key"));
  EXPECT_EQ(MovedAside(), 1);
  store->SetInt("level", 2);
  store.reset();
  auto again = SqliteStore::Open(Path());
  EXPECT_EQ(again->TakeNotice(), Notice::None);
  EXPECT_EQ(again->GetInt("level"), 2);
}

}  // namespace
