/*
 * Runs one set of key, kind and default checks against both preference stores, then puts the
 * SQLite store through cases of its own: odd bytes, a second connection, a corrupt file and a
 * folder that is not there. The tests work on real paths under the fixture's data directory, and
 * opening a path again shows what reached the file rather than what an object remembers.
 */
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "support/test_env.h"

namespace {

using platform::MemoryStore;
using platform::PreferenceStore;
using platform::SqliteStore;

class StoreTest : public testsupport::QuietTest {
 protected:
  std::string Path() const { return dataDir->File("prefs.db"); }
};

// Both stores must answer alike; run the same checks on each.
void CheckKinds(PreferenceStore& store) {
  // The store must arrive without these keys; DeleteAll at the end leaves it empty again.
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 7), 7);
  store.SetInt("a", -42);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "hello");
  EXPECT_EQ(store.GetInt("a"), -42);
  EXPECT_FLOAT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_EQ(store.GetString("s"), "hello");
  // Another kind reads as the default.
  EXPECT_EQ(store.GetString("a", "d"), "d");
  EXPECT_EQ(store.GetInt("s", 3), 3);
  store.SetString("a", "now text");
  EXPECT_EQ(store.GetString("a"), "now text");
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("s"));
}

TEST_F(StoreTest, KindsAndDefaultsAgreeInBothStores) {
  MemoryStore memory;
  CheckKinds(memory);
  auto disk = SqliteStore::Open(Path());
  // Open can fall back to memory, and the checks would then pass without touching SQLite, so the
  // test stops here if that happened.
  ASSERT_TRUE(disk->IsOnDisk());
  CheckKinds(*disk);
}

TEST_F(StoreTest, OddBytesRoundTripAndSurviveReopen) {
  // The keys cover SQL quoting, multi-byte text and sheer length; pasting the first one into a
  // statement would break it.
  const std::string keys[] = {"quote'\"; DROP TABLE prefs; --", "ключ 鍵", std::string(5000, 'k')};
  const std::string value = "line1\nline2 'x' \"y\" \\ 😀 " + std::string(200000, 'v');
  {
    auto store = SqliteStore::Open(Path());
    // Adding the key makes each value different, so mixed-up or shortened keys would show.
    for (const auto& key : keys) store->SetString(key, value + key);
  }
  // The block above has destroyed the first store, so these values must come from the file.
  auto store = SqliteStore::Open(Path());
  for (const auto& key : keys) EXPECT_EQ(store->GetString(key), value + key);
}

TEST_F(StoreTest, EverySetIsCommittedWithoutSave) {
  auto writer = SqliteStore::Open(Path());
  writer->SetInt("coins", 99);
  // A second connection sees it at once: nothing waits for Save.
  auto reader = SqliteStore::Open(Path());
  EXPECT_EQ(reader->GetInt("coins"), 99);
}

TEST_F(StoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
  {
    std::ofstream out(Path(), std::ios::binary);
    out << "this is not a database at all, just some bytes that fill the header page ........";
    out << std::string(8192, 'x');
  }
  auto store = SqliteStore::Open(Path());
  EXPECT_TRUE(store->IsOnDisk());
  EXPECT_TRUE(log->Contains("moved the unreadable store"));
  EXPECT_EQ(store->TakeNotice(), PreferenceStore::Notice::ProgressUnreadable);
  store->SetInt("level", 3);
  EXPECT_EQ(store->GetInt("level"), 3);
  // Exactly one match means the bad file was kept under a new name, not deleted.
  int aside = 0;
  for (auto& entry : std::filesystem::directory_iterator(dataDir->Path()))
    aside += entry.path().filename().string().find("prefs.db.corrupt-") == 0;
  EXPECT_EQ(aside, 1);
}

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  auto store = SqliteStore::Open(dataDir->File("missing-folder/prefs.db"));
  EXPECT_FALSE(store->IsOnDisk());
  store->SetString("k", "v");
  EXPECT_EQ(store->GetString("k"), "v");
}

}  // namespace
