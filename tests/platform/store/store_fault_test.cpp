// The store under a full disk, a damaged file and a read-only folder: nothing already stored is
// lost, only real damage moves the file aside, and the player hears of it once.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/store/scratch_mount.h"
#include "platform/store/sqlite_store.h"
#include "support/full_disk_vfs.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;
using platform::SqliteStore;
using Notice = PreferenceStore::Notice;

// Writes progress with a healthy SqliteStore on a real file, lets it close, brings in one fault
// and opens the file again to see what it still serves and what it reports. The helpers build the
// faults: WriteAndDie leaves a journal behind, DamageTableRoot ruins a page and ReadOnlyFolder
// takes write access away. WriteProgress and ExpectProgress share three keys and values, so they
// must change together. A store has to be closed, by its block or by reset(), before a reopened
// one can show what really reached the file.
class StoreFaultTest : public testsupport::QuietTest {
 protected:
  std::string Path() const { return dataDir->File("prefs.db"); }

  // The player's progress: a few keys of each kind.
  static void WriteProgress(PreferenceStore& store) {
    store.SetInt("DataKey_tabrune11999Level", 12);
    store.SetFloat("JEX_cash_PayPal", 3.75f);
    store.SetString("CashOutPayPal0", "2026-12-24 10:00:00");
  }
  static void ExpectProgress(const PreferenceStore& store) {
    EXPECT_EQ(store.GetInt("DataKey_tabrune11999Level"), 12);
    EXPECT_FLOAT_EQ(store.GetFloat("JEX_cash_PayPal"), 3.75f);
    EXPECT_EQ(store.GetString("CashOutPayPal0"), "2026-12-24 10:00:00");
  }

  // Counts by prefix and ending. An empty suffix matches the file and its journals alike, so a
  // store moved with both journals gives 3 for "" and 1 for "-wal".
  int FilesMovedAside(const std::string& suffix) const {
    int count = 0;
    for (auto& entry : fs::directory_iterator(dataDir->Path())) {
      std::string name = entry.path().filename().string();
      // The whole && chain is one bool, added as 0 or 1. The size test comes before the
      // subtraction because name.size() - suffix.size() is unsigned and would wrap for a shorter
      // name.
      count += name.rfind("prefs.db.corrupt-", 0) == 0 && name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    return count;
  }

  // A writer that dies without closing: its journal and journal index stay next to the file.
  void WriteAndDie(const std::function<void()>& write) {
    // The child works on a copy of this process's memory, so only what `write` puts in files is
    // seen by the parent.
    pid_t child = fork();
    if (child == 0) {
      write();
      // SIGKILL cannot be caught, so no destructor or sqlite3_close runs; a clean last close would
      // fold the journal into the file and delete it.
      std::raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Fails if the child ended any other way. The ASSERT leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(WIFSIGNALED(status));
  }
};

// A garbage page over the table's root: the rows' index still counts them, but every read fails.
void DamageTableRoot(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs';", -1, &query, nullptr);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  const int root = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  int pageSize = 0;
  sqlite3_prepare_v2(db, "PRAGMA page_size;", -1, &query, nullptr);
  sqlite3_step(query);
  pageSize = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  // Closed before the file is overwritten, so no connection of this helper holds the old page or
  // writes it back.
  sqlite3_close(db);
  // Opened for both in and out, since out alone would truncate the file.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // SQLite numbers pages from 1: root page 2 with 4096-byte pages starts at offset 4096.
  file.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
  file << std::string(static_cast<size_t>(pageSize), '\xA5');
}

TEST_F(StoreFaultTest, DamagedTablePageIsMovedAsideWithItsJournalAndThePlayerIsTold) {
  {
    auto store = SqliteStore::Open(Path());
    // 300 values of 100 bytes are 30,000 bytes, so at 4096 bytes a page the table needs several
    // pages and its root leads to the others.
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  DamageTableRoot(Path());
  // A journal that does not touch the damaged page, as a crashed run leaves it.
  WriteAndDie([&] {
    // Never closed, so the committed table stays in the journal when the child is killed.
    sqlite3* db = nullptr;
    sqlite3_open(Path().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE later (x); INSERT INTO later VALUES (1);", nullptr, nullptr, nullptr);
  });
  // Both journal files must exist here, or the count of 3 below could not be reached.
  ASSERT_TRUE(fs::exists(Path() + "-wal"));
  ASSERT_TRUE(fs::exists(Path() + "-shm"));

  auto store = SqliteStore::Open(Path());
  EXPECT_TRUE(log->Contains("is damaged"));
  EXPECT_TRUE(log->Contains("moved the unreadable store"));
  EXPECT_EQ(FilesMovedAside(""), 3);
  EXPECT_EQ(FilesMovedAside("-wal"), 1);
  EXPECT_EQ(FilesMovedAside("-shm"), 1);
  // With the root gone no row can be reached, so the notice is ProgressUnreadable. Taking it also
  // clears it, and the second call gives None.
  EXPECT_EQ(store->TakeNotice(), Notice::ProgressUnreadable);
  EXPECT_EQ(store->TakeNotice(), Notice::None);
  // The fresh store works.
  store->SetInt("level", 3);
  store.reset();
  EXPECT_EQ(SqliteStore::Open(Path())->GetInt("level"), 3);
}

TEST_F(StoreFaultTest, FullDiskKeepsTheStoreAndRetriesTheWritesItKeptInMemory) {
  // Declared before the stores, so it is destroyed after them.
  testsupport::FullDiskVfs vfs;
  {
    auto store = SqliteStore::Open(Path());
    WriteProgress(*store);
  }
  vfs.SetFull(true);
  auto store = SqliteStore::Open(Path());
  // A full disk must not pass for damage: the store stays on its file, nothing is renamed and the
  // player gets no notice.
  ASSERT_TRUE(store->IsOnDisk());
  EXPECT_EQ(FilesMovedAside(""), 0);
  EXPECT_EQ(store->TakeNotice(), Notice::None);
  ExpectProgress(*store);

  // SetInt still returns true when the disk refuses the write, because the value is kept in
  // memory.
  for (int coins = 1; coins <= 5; ++coins) EXPECT_TRUE(store->SetInt("DataKey_tabrune11999Coin", coins));
  store->DeleteKey("CashOutPayPal0");
  EXPECT_GT(vfs.Refused(), 0);
  // Changes are kept per key: five writes of the coin key count once and the deletion once, which
  // makes 2.
  EXPECT_EQ(store->PendingChanges(), 2u);
  EXPECT_EQ(log->Count("cannot save to"), 1u);
  // What is kept in memory is what the game reads.
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Coin"), 5);
  // A deletion kept in memory has to hide the row that is still in the file.
  EXPECT_FALSE(store->HasKey("CashOutPayPal0"));
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Level"), 12);

  vfs.SetFull(false);
  store->Save();
  EXPECT_EQ(store->PendingChanges(), 0u);
  EXPECT_TRUE(log->Contains("changes kept in memory are saved"));
  store.reset();
  store = SqliteStore::Open(Path());
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Coin"), 5);
  EXPECT_FALSE(store->HasKey("CashOutPayPal0"));
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Level"), 12);
}

TEST_F(StoreFaultTest, FullDiskWhileOpeningAfterACrashStillServesTheStore) {
  testsupport::FullDiskVfs vfs;
  {
    auto store = SqliteStore::Open(Path());
    WriteProgress(*store);
  }
  // release() keeps the temporary unique_ptr from closing the store at the end of the statement,
  // so it is still open when the child is killed.
  WriteAndDie([&] { SqliteStore::Open(Path()).release()->SetInt("DataKey_tabrune11999Coin", 40); });
  vfs.SetFull(true);
  auto store = SqliteStore::Open(Path());
  EXPECT_EQ(FilesMovedAside(""), 0);
  ExpectProgress(*store);
  // 40 was written only by the killed child, so reading it shows that its journal was used
  // although the disk is full.
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Coin"), 40);
  store->SetInt("DataKey_tabrune11999Coin", 41);
  // Space returns before the store is closed, and Save() is not called: closing alone must leave
  // 41 in the file.
  vfs.SetFull(false);
  store.reset();
  EXPECT_EQ(SqliteStore::Open(Path())->GetInt("DataKey_tabrune11999Coin"), 41);
}

TEST_F(StoreFaultTest, AFileLockedByAnotherProgramIsWaitedForNotReplaced) {
  {
    auto store = SqliteStore::Open(Path());
    WriteProgress(*store);
  }
  // Another program holds the file in exclusive locking mode: neither written nor read.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
  // In exclusive locking mode SQLite keeps its lock after COMMIT, until the connection closes.
  ASSERT_EQ(
      sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE other (x); COMMIT;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  auto store = SqliteStore::Open(Path());
  EXPECT_TRUE(store->IsOnDisk());
  // The progress is not checked yet, as the lock also keeps the store from reading the file.
  EXPECT_TRUE(store->IsReadOnly());
  EXPECT_EQ(FilesMovedAside(""), 0);
  store->SetInt("DataKey_tabrune11999Coin", 9);
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Coin"), 9);
  EXPECT_EQ(store->PendingChanges(), 1u);

  sqlite3_close(other);
  // With the lock gone, one Save() writes the kept change and ends the read-only state, and the
  // stored rows can be read again.
  store->Save();
  EXPECT_EQ(store->PendingChanges(), 0u);
  EXPECT_FALSE(store->IsReadOnly());
  ExpectProgress(*store);
  store.reset();
  store = SqliteStore::Open(Path());
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Coin"), 9);
  ExpectProgress(*store);
}

TEST_F(StoreFaultTest, RealFullFilesystem) {
  const std::string folder = dataDir->File("small");
  fs::create_directories(folder);
  testsupport::ScratchMount mount(folder, 256);
  if (!mount.Ok()) GTEST_SKIP() << mount.Why();
  const std::string path = folder + "/prefs.db";
  {
    auto store = SqliteStore::Open(path);
    WriteProgress(*store);
  }
  ASSERT_TRUE(mount.Fill(folder + "/filler"));
  auto store = SqliteStore::Open(path);
  ExpectProgress(*store);
  const std::string big(size_t{8} * 1024, 'x');
  // Eight values of 8 KiB make 64 KiB. The check below asks for more than 0 pending, not 8, since
  // some writes may still find room.
  for (int i = 0; i < 8; ++i) store->SetString("big" + std::to_string(i), big);
  EXPECT_GT(store->PendingChanges(), 0u);
  EXPECT_EQ(log->Count("cannot save to"), 1u);
  // FilesMovedAside looks only at the top of dataDir, so this folder is walked here.
  for (auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);

  fs::remove(folder + "/filler");
  store->Save();
  EXPECT_EQ(store->PendingChanges(), 0u);
  store.reset();
  store = SqliteStore::Open(path);
  ExpectProgress(*store);
  EXPECT_EQ(store->GetString("big7"), big);
}

// A folder this process may not write: a read-only mount, or the permission bits when not root.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : _folder(folder) {
    // Permission bits do not stop root, so root needs a mount that can be made read-only.
    if (geteuid() != 0) {
      _ok = true;
      return;
    }
    _mount = std::make_unique<testsupport::ScratchMount>(folder, 1024);
    _ok = _mount->Ok();
  }
  bool Ok() const { return _ok; }
  std::string Why() const { return _mount ? _mount->Why() : ""; }
  // Changes only files that exist at the time of the call, when it works by permission bits. The
  // folder keeps its x bit (0555), so files in it can still be opened.
  void Set(bool readOnly) {
    if (_mount) {
      ASSERT_TRUE(_mount->SetReadOnly(readOnly));
      return;
    }
    for (auto& entry : fs::directory_iterator(_folder)) chmod(entry.path().c_str(), readOnly ? 0444 : 0644);
    chmod(_folder.c_str(), readOnly ? 0555 : 0755);
  }

 private:
  std::string _folder;
  // Null when the permission bits are used; Set() chooses its way by this.
  std::unique_ptr<testsupport::ScratchMount> _mount;
  bool _ok = false;
};

TEST_F(StoreFaultTest, ReadOnlyFolderShowsWhatIsStoredAndSaysOnceItCannotSave) {
  const std::string folder = dataDir->File("locked");
  fs::create_directories(folder);
  // Made before the store is written, because a mount hides what the folder held before.
  ReadOnlyFolder readOnly(folder);
  if (!readOnly.Ok()) GTEST_SKIP() << readOnly.Why();
  const std::string path = folder + "/prefs.db";
  {
    auto store = SqliteStore::Open(path);
    WriteProgress(*store);
  }
  readOnly.Set(true);
  auto store = SqliteStore::Open(path);
  EXPECT_TRUE(store->IsOnDisk());
  EXPECT_TRUE(store->IsReadOnly());
  ExpectProgress(*store);
  // The notice comes from opening alone, before any change has been tried.
  EXPECT_EQ(store->TakeNotice(), Notice::CannotSave);
  EXPECT_EQ(store->TakeNotice(), Notice::None);
  for (int level = 13; level <= 15; ++level) store->SetInt("DataKey_tabrune11999Level", level);
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Level"), 15);
  EXPECT_EQ(log->Count("cannot save to"), 1u);

  // Once the folder can be written again, the kept change is saved and nothing else is lost.
  readOnly.Set(false);
  store->Save();
  EXPECT_EQ(store->PendingChanges(), 0u);
  store.reset();
  store = SqliteStore::Open(path);
  EXPECT_EQ(store->GetInt("DataKey_tabrune11999Level"), 15);
  // ExpectProgress does not fit here, as it wants level 12 and the level is now 15.
  EXPECT_FLOAT_EQ(store->GetFloat("JEX_cash_PayPal"), 3.75f);
}

}  // namespace
