// The player's payout accounts are sealed in the store's file under a key of the install: they read
// back in the clear, never stand so in the file, and a file taken to another install (or damaged)
// reads them as empty rather than as garbage.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/store/sealed_text.h"
#include "platform/store/sqlite_store.h"
#include "support/test_env.h"

namespace {

using platform::SealedText;
using platform::SqliteStore;

class SealedEntryTest : public testsupport::QuietTest {
 protected:
  std::string Path() const { return dataDir->File("prefs.db"); }
  std::string KeyPath() const { return dataDir->File("prefs.key"); }
  std::string FileBytes() const {
    std::string all;
    for (const char* suffix : {"", "-wal"}) {
      std::ifstream in(Path() + suffix, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      all += text.str();
    }
    return all;
  }
};

TEST_F(SealedEntryTest, TextsOpenOnlyWithTheirOwnKeyAndUntouched) {
  const SealedText mine = SealedText::WithKeyFile(KeyPath());
  const SealedText other = SealedText::WithKeyFile(dataDir->File("other.key"));
  for (const std::string& clear :
       {std::string(), std::string("player@example.com"), std::string("ключ 😀"), std::string(3000, 'x')}) {
    const std::string sealed = mine.Seal(clear);
    EXPECT_TRUE(SealedText::IsSealed(sealed));
    EXPECT_EQ(sealed.find(clear.empty() ? "\x01" : clear), std::string::npos);
    EXPECT_EQ(mine.Open(sealed), clear);
    EXPECT_NE(mine.Seal(clear), sealed) << "a fresh nonce each time";
    EXPECT_EQ(other.Open(sealed), std::nullopt);
    std::string flipped = sealed;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    EXPECT_EQ(mine.Open(flipped), std::nullopt);
    EXPECT_EQ(mine.Open(sealed.substr(0, sealed.size() - 2)), std::nullopt);
  }
  for (const char* notSealed : {"", "player@example.com", "sealed1:", "sealed1:zz", "sealed1:00"})
    EXPECT_EQ(mine.Open(notSealed), std::nullopt) << notSealed;
  // The same key file gives the same key; only its owner may read it.
  EXPECT_EQ(SealedText::WithKeyFile(KeyPath()).Open(mine.Seal("again")), "again");
  struct stat info {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SealedEntryTest, AKeyFileWidenedToOthersIsNarrowedWithAWarning) {
  const std::string sealed = SealedText::WithKeyFile(KeyPath()).Seal("player@example.com");
  ASSERT_EQ(::chmod(KeyPath().c_str(), 0644), 0);
  EXPECT_EQ(SealedText::WithKeyFile(KeyPath()).Open(sealed), "player@example.com");
  struct stat info {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(log->Contains("could be read by others; narrowing it"));
}

TEST_F(SealedEntryTest, AccountEntriesAreSealedInTheFileAndReadBackAcrossRuns) {
  // The payout accounts and the phone order's delivery.
  const std::pair<const char*, const char*> entries[] = {
      {"PayPalCashOutEMail1", "player@example.com"},
      {"AmazonCashOutEMail2", "amazon-account-77"},
      {"iPhone12CashOutEMail1", "phone@example.com"},
      {"iPhone12CashOutName", "Jane Q. Player"},
      {"iPhone12CashOutAddress", "12 Long Street, Springfield"},
      {"iPhone12CashOutPhone", "+44 7700 900123"}};
  {
    auto store = SqliteStore::Open(Path());
    for (const auto& [key, clear] : entries) store->SetString(key, clear);
    store->SetString("PlainKey", "plain-value-1");
    EXPECT_EQ(store->GetString("PayPalCashOutEMail1"), "player@example.com");
    EXPECT_EQ(FileBytes().find("player@example.com"), std::string::npos);
  }
  const std::string bytes = FileBytes();
  for (const auto& [key, clear] : entries) EXPECT_EQ(bytes.find(clear), std::string::npos) << key;
  EXPECT_NE(bytes.find("plain-value-1"), std::string::npos) << "other values are stored as they are";
  auto store = SqliteStore::Open(Path());
  for (const auto& [key, clear] : entries) EXPECT_EQ(store->GetString(key), clear) << key;
}

TEST_F(SealedEntryTest, AnEntryThatDoesNotOpenReadsAsEmptyAndADamagedKeyFileIsReplaced) {
  {
    auto store = SqliteStore::Open(Path());
    store->SetString("PayPalCashOutEMail1", "player@example.com");
  }
  // The file on another install: its key is not this one.
  std::filesystem::remove(KeyPath());
  auto store = SqliteStore::Open(Path());
  EXPECT_TRUE(store->HasKey("PayPalCashOutEMail1"));
  EXPECT_EQ(store->GetString("PayPalCashOutEMail1", "fallback"), "");
  EXPECT_TRUE(log->Contains("store: PayPalCashOutEMail1 does not open with this install's key"));
  EXPECT_FALSE(log->Contains("player@example.com"));
  // The player types it again: sealed under the new key.
  store->SetString("PayPalCashOutEMail1", "player@example.com");
  EXPECT_EQ(store->GetString("PayPalCashOutEMail1"), "player@example.com");
  // A key file that holds no key (damaged) is replaced once, and what is sealed after that keeps.
  store.reset();
  std::ofstream(KeyPath(), std::ios::trunc) << "short";
  store = SqliteStore::Open(Path());
  store->SetString("PayPalCashOutEMail1", "player@example.com");
  store.reset();
  store = SqliteStore::Open(Path());
  EXPECT_EQ(store->GetString("PayPalCashOutEMail1"), "player@example.com");
  EXPECT_EQ(log->Count("holds no key; making a new one"), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(KeyPath() + ".new"));
  // A value of another key that merely looks sealed is no entry and reads as it is.
  store->SetString("Note", "sealed1:00");
  EXPECT_EQ(store->GetString("Note"), "sealed1:00");
}

// A store an older build wrote holds its entries in the clear: opening seals them in place, and no
// byte of the clear text is left in the file or its journal.
TEST_F(SealedEntryTest, EntriesAnOlderBuildStoredInTheClearAreSealedWhenTheStoreOpens) {
  { SqliteStore::Open(Path())->SetString("PlainKey", "plain-value-1"); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db,
                   "INSERT INTO prefs VALUES ('PayPalCashOutEMail1', 3, CAST('older@example.com' AS BLOB)),"
                   "('PayPalCashOutEMail2', 3, CAST('older-account-5' AS BLOB));",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  ASSERT_NE(FileBytes().find("older@example.com"), std::string::npos);
  {
    auto store = SqliteStore::Open(Path());
    EXPECT_TRUE(log->Contains("store: sealed 2 account entries stored in the clear"));
    EXPECT_EQ(store->GetString("PayPalCashOutEMail1"), "older@example.com");
    EXPECT_EQ(store->GetString("PayPalCashOutEMail2"), "older-account-5");
    EXPECT_EQ(FileBytes().find("older@example.com"), std::string::npos);
  }
  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes.find("older@example.com"), std::string::npos);
  EXPECT_EQ(bytes.find("older-account-5"), std::string::npos);
  EXPECT_EQ(SqliteStore::Open(Path())->GetString("PayPalCashOutEMail1"), "older@example.com");
  EXPECT_EQ(log->Count("store: sealed"), 1u) << "sealed once";
}

}  // namespace
