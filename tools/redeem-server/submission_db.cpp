#include "submission_db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace redeemserver {
namespace {

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  void Text(int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
};

}  // namespace

SubmissionDb::SubmissionDb(const std::string& path) {
  if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
    std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw std::runtime_error("cannot open " + path + ": " + error);
  }
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS submissions ("
      " id INTEGER PRIMARY KEY, review_id TEXT NOT NULL, game_id TEXT, device_id TEXT NOT NULL,"
      " item_name TEXT, item_currency TEXT, item_value REAL, amount REAL, email TEXT, account TEXT,"
      " achievement TEXT, created INTEGER);"
      "CREATE INDEX IF NOT EXISTS submissions_device ON submissions(device_id);";
  char* message = nullptr;
  if (sqlite3_exec(_db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : "unknown";
    sqlite3_free(message);
    sqlite3_close(_db);
    throw std::runtime_error("cannot prepare " + path + ": " + error);
  }
}

SubmissionDb::~SubmissionDb() { sqlite3_close(_db); }

bool SubmissionDb::Insert(const Submission& s) {
  std::lock_guard lock(_mutex);
  Statement insert(_db,
                   "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency, item_value,"
                   " amount, email, account, achievement, created) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
  if (!insert.stmt) return false;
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
  return sqlite3_step(insert.stmt) == SQLITE_DONE;
}

int SubmissionDb::CountForDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions WHERE device_id = ?");
  if (!count.stmt) return 0;
  count.Text(1, deviceId);
  return sqlite3_step(count.stmt) == SQLITE_ROW ? sqlite3_column_int(count.stmt, 0) : 0;
}

int SubmissionDb::Count() {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions");
  if (!count.stmt) return 0;
  return sqlite3_step(count.stmt) == SQLITE_ROW ? sqlite3_column_int(count.stmt, 0) : 0;
}

}  // namespace redeemserver
