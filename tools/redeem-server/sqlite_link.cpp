/*
 * Runs SQL on one SQLite connection: a statement is prepared, its parameters bound by position,
 * and its rows copied out as text. Query takes the lock and calls Run; Transaction holds the lock
 * around the whole body and hands it a Within, which goes straight to Run. Failed statements are
 * logged and answered with no value or false, while a failed open throws.
 */
#include "sqlite_link.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "store_timeouts.h"

namespace redeemserver {
namespace {

// "$3" becomes "?3": SQLite numbers "?N" parameters by N, whatever their order in the text.
std::string SqliteText(const std::string& sql) {
  // Only a dollar followed by a digit changes, so "$12" becomes "?12". A literal in the SQL must
  // not contain that pair, since quotes are not looked at.
  std::string text = sql;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') text[i] = '?';
  return text;
}

}  // namespace

// The link handed to a transaction's body: the same connection, its lock already held.
class SqliteLink::Within : public SqlLink {
 public:
  explicit Within(SqliteLink& link) : _link(link) {}
  std::optional<SqlRows> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    return _link.Run(sql, params);
  }
  // SQLite cannot nest BEGIN, so an inner transaction joins the outer one. Its false undoes
  // nothing by itself; the outer body has to return false too.
  bool Transaction(const std::function<bool(SqlLink&)>& body) override { return body(*this); }

 private:
  SqliteLink& _link;
};

SqliteLink::SqliteLink(const std::string& path) {
  // Without the CREATE flag a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
    // A failed open can still leave a handle, and the destructor does not run when the constructor
    // throws. The message is copied first because it belongs to the handle.
    sqlite3_close(_db);
    throw std::runtime_error("cannot open " + path + ": " + error);
  }
  sqlite3_busy_timeout(_db, static_cast<int>(StoreTimeouts{}.lockWait.count()));
  // This setting belongs to the connection and is not kept in the file, so the link sets it for
  // itself.
  Exec("PRAGMA synchronous=FULL");
}

SqliteLink::~SqliteLink() { sqlite3_close(_db); }

bool SqliteLink::Exec(const char* sql) {
  if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  platform::Log::Error(std::string("console: ") + sql + " failed: " + sqlite3_errmsg(_db));
  return false;
}

std::optional<SqlRows> SqliteLink::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  std::lock_guard lock(_mutex);
  return Run(sql, params);
}

std::optional<SqlRows> SqliteLink::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(_db, SqliteText(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    platform::Log::Error(std::string("console: cannot prepare: ") + sqlite3_errmsg(_db));
    return std::nullopt;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite counts parameters from 1: params[0] is $1.
    int index = static_cast<int>(i) + 1;
    if (const auto* text = std::get_if<std::string>(&params[i]))
      sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else if (const auto* number = std::get_if<int64_t>(&params[i]))
      sqlite3_bind_int64(stmt, index, *number);
    else
      sqlite3_bind_double(stmt, index, std::get<double>(params[i]));
  }
  SqlRows rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto& row = rows.rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      row.push_back(text ? std::optional<std::string>(
                               std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))))
                         : std::nullopt);
    }
  }
  if (rc != SQLITE_DONE)
    platform::Log::Error(std::string("console: statement failed: ") + sqlite3_errmsg(_db));
  // The count is per connection, so it is read under the lock. It means something only after an
  // INSERT, UPDATE or DELETE.
  rows.changed = sqlite3_changes(_db);
  sqlite3_finalize(stmt);
  // Rows read before a failure are dropped, so a caller never takes part of a result for the
  // whole.
  if (rc != SQLITE_DONE) return std::nullopt;
  return rows;
}

bool SqliteLink::Transaction(const std::function<bool(SqlLink&)>& body) {
  // Held until the commit, or another thread's statement on this connection would land inside the
  // transaction.
  std::lock_guard lock(_mutex);
  // IMMEDIATE: the write lock before the first read, so a check and its write see one state.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  Within within(*this);
  if (body(within) && Exec("COMMIT")) return true;
  Exec("ROLLBACK");
  return false;
}

}  // namespace redeemserver
