#include "submission_db.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/log.h"

namespace redeemserver {
namespace {

// A writer waits this long for another connection's transaction before giving up (the client's
// own time-out is 15 s).
constexpr int kBusyMilliseconds = 5000;

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
      platform::Log::Error(std::string("submissions: cannot prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt); }
  void Text(int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
};

int CountOf(Statement& count) {
  return count.stmt && sqlite3_step(count.stmt) == SQLITE_ROW ? sqlite3_column_int(count.stmt, 0) : 0;
}

bool HasTable(sqlite3* db) {
  Statement table(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'submissions'");
  return CountOf(table) == 1;
}

}  // namespace

SubmissionDb::SubmissionDb(const std::string& path, Access access) {
  int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  auto fail = [this, &path](const std::string& what, const std::string& error) {
    sqlite3_close(_db);
    throw std::runtime_error("cannot " + what + " " + path + ": " + error);
  };
  if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK)
    fail("open", _db ? sqlite3_errmsg(_db) : "out of memory");
  sqlite3_busy_timeout(_db, kBusyMilliseconds);
  if (access == Access::ReadOnly) {
    if (!HasTable(_db)) fail("read", "no table of submissions");
    return;
  }
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"  // an accepted submission survives a power cut
      "CREATE TABLE IF NOT EXISTS submissions ("
      " id INTEGER PRIMARY KEY, review_id TEXT NOT NULL, game_id TEXT, device_id TEXT NOT NULL,"
      " item_name TEXT, item_currency TEXT, item_value REAL, amount REAL, email TEXT, account TEXT,"
      " achievement TEXT, created INTEGER);"
      "CREATE INDEX IF NOT EXISTS submissions_device ON submissions(device_id);";
  char* message = nullptr;
  if (sqlite3_exec(_db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : "unknown";
    sqlite3_free(message);
    fail("prepare", error);
  }
}

SubmissionDb::~SubmissionDb() { sqlite3_close(_db); }

bool SubmissionDb::Exec(const char* sql) {
  if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  platform::Log::Error(std::string("submissions: ") + sql + " failed: " + sqlite3_errmsg(_db));
  return false;
}

SubmissionDb::InsertResult SubmissionDb::InsertWithinLimit(const Submission& s, int perDevice) {
  std::lock_guard lock(_mutex);
  // IMMEDIATE takes the write lock before the count is read: another connection's writer waits
  // here instead of counting rows that are about to change.
  if (!Exec("BEGIN IMMEDIATE")) return InsertResult::Failed;
  Statement insert(_db,
                   "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency, item_value,"
                   " amount, email, account, achievement, created)"
                   " SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11"
                   " WHERE (SELECT COUNT(*) FROM submissions WHERE device_id = ?3) < ?12");
  bool done = false;
  if (insert.stmt) {
    insert.Text(1, s.reviewId);
    insert.Text(2, s.gameId);
    insert.Text(3, s.deviceId);
    insert.Text(4, s.itemName);
    insert.Text(5, s.itemCurrency);
    sqlite3_bind_double(insert.stmt, 6, s.itemValue);
    sqlite3_bind_double(insert.stmt, 7, s.amount);
    insert.Text(8, s.email);
    insert.Text(9, s.account);
    insert.Text(10, s.achievement);
    sqlite3_bind_int64(insert.stmt, 11, s.createdSeconds);
    sqlite3_bind_int(insert.stmt, 12, perDevice);
    done = sqlite3_step(insert.stmt) == SQLITE_DONE;
    if (!done) platform::Log::Error(std::string("submissions: insert failed: ") + sqlite3_errmsg(_db));
  }
  bool stored = done && sqlite3_changes(_db) == 1;
  if (!done || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    return InsertResult::Failed;
  }
  return stored ? InsertResult::Stored : InsertResult::LimitReached;
}

int SubmissionDb::CountForDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions WHERE device_id = ?");
  if (count.stmt) count.Text(1, deviceId);
  return CountOf(count);
}

std::vector<std::string> SubmissionDb::ReviewIdsForDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement select(_db, "SELECT review_id FROM submissions WHERE device_id = ? ORDER BY id");
  std::vector<std::string> ids;
  if (!select.stmt) return ids;
  select.Text(1, deviceId);
  while (sqlite3_step(select.stmt) == SQLITE_ROW)
    ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0)));
  return ids;
}

int SubmissionDb::Count() {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions");
  return CountOf(count);
}

}  // namespace redeemserver
