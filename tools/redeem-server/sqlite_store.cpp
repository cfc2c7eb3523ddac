/*
 * Keeps submissions, their decisions, the audit trail and the configuration document in one SQLite
 * file over a single connection. Opening it for writing brings the schema up to date first;
 * opening it read-only just checks that the submissions table exists. The public methods below
 * take the mutex before using the connection, and statements are finalized before it is released.
 * Changes that span several statements run between BEGIN IMMEDIATE and COMMIT, with ROLLBACK on
 * the failing paths. Failures are logged and returned as result codes, no value or -1, while the
 * constructor throws.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "submission_columns.h"

namespace redeemserver {
namespace {

// Schema steps in order; a file records the steps it has in schema_migrations. Step 1 is the table
// the first servers made, so their files upgrade in place.
const char* const kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS submissions ("
    " id INTEGER PRIMARY KEY, review_id TEXT NOT NULL, game_id TEXT, device_id TEXT NOT NULL,"
    " item_name TEXT, item_currency TEXT, item_value REAL, amount REAL, email TEXT, account TEXT,"
    " achievement TEXT, created INTEGER);"
    "CREATE INDEX IF NOT EXISTS submissions_device ON submissions(device_id);",

    "ALTER TABLE submissions ADD COLUMN status TEXT NOT NULL DEFAULT 'pending'"
    " CHECK (status IN ('pending', 'paid', 'refused'));"
    "ALTER TABLE submissions ADD COLUMN reason TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE submissions ADD COLUMN decided INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE submissions ADD COLUMN decided_by TEXT NOT NULL DEFAULT '';"
    "CREATE UNIQUE INDEX submissions_review ON submissions(review_id);"
    "CREATE INDEX submissions_status ON submissions(status, decided);"
    "CREATE TABLE audit (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, operator TEXT NOT NULL,"
    " action TEXT NOT NULL, review_id TEXT NOT NULL, detail TEXT NOT NULL);"
    "CREATE TABLE documents (name TEXT PRIMARY KEY, body TEXT NOT NULL, updated INTEGER NOT NULL,"
    " updated_by TEXT NOT NULL);",

    // The console: the queue's orders and filters, the signals' lookups, operators, their
    // sessions and sign-in attempts, the signals' thresholds; where an audit line came from.
    "ALTER TABLE audit ADD COLUMN address TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX submissions_queue_created ON submissions (status, created, id);"
    "CREATE INDEX submissions_queue_value ON submissions (status, item_value, id);"
    "CREATE INDEX submissions_queue_currency ON submissions (status, item_currency, created, id);"
    "CREATE INDEX submissions_device_created ON submissions (device_id, created);"
    "CREATE INDEX submissions_account ON submissions (account);"
    "CREATE INDEX submissions_email ON submissions (email);"
    "CREATE TABLE operators (name TEXT PRIMARY KEY, role TEXT NOT NULL CHECK (role IN ('reviewer', 'admin')),"
    " password_hash TEXT NOT NULL, created INTEGER NOT NULL);"
    "CREATE TABLE console_sessions (token_hash TEXT PRIMARY KEY, operator TEXT NOT NULL, csrf TEXT NOT NULL,"
    " created INTEGER NOT NULL, last_seen INTEGER NOT NULL, expires INTEGER NOT NULL);"
    "CREATE TABLE login_attempts (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, operator TEXT NOT NULL,"
    " address TEXT NOT NULL, failed INTEGER NOT NULL);"
    "CREATE INDEX login_attempts_operator ON login_attempts (operator, at);"
    "CREATE INDEX login_attempts_address ON login_attempts (address, at);"
    // A row per name and per address, locked while an attempt is counted.
    "CREATE TABLE login_locks (key TEXT PRIMARY KEY);"
    "CREATE TABLE console_settings (name TEXT PRIMARY KEY, value DOUBLE PRECISION NOT NULL);",
};

// Owns one prepared statement: bind by 1-based index, step, then read columns by 0-based index.
// The bind calls return the statement so they can be chained. It must be destroyed before the
// connection closes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : _db(db) {
    // A failed prepare leaves _stmt null and is only logged here. Step then answers SQLITE_ERROR,
    // so callers can bind as usual and check the step alone.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &_stmt, nullptr) != SQLITE_OK)
      platform::Log::Error(std::string("submissions: cannot prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return _stmt != nullptr; }
  Statement& Text(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary may be passed and be gone
    // before Step.
    sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Int(int index, int64_t value) {
    sqlite3_bind_int64(_stmt, index, value);
    return *this;
  }
  Statement& Real(int index, double value) {
    sqlite3_bind_double(_stmt, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error (logged).
  int Step() {
    if (!_stmt) return SQLITE_ERROR;
    int rc = sqlite3_step(_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      platform::Log::Error(std::string("submissions: statement failed: ") + sqlite3_errmsg(_db));
    return rc;
  }
  std::string ColumnText(int column) const {
    // The text is fetched before its byte count, because the fetch may convert the value and
    // change its length. The copy is needed since the next step invalidates the pointer. NULL
    // reads as an empty string.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
  }
  int64_t ColumnInt(int column) const { return sqlite3_column_int64(_stmt, column); }
  double ColumnReal(int column) const { return sqlite3_column_double(_stmt, column); }

 private:
  sqlite3* _db;
  sqlite3_stmt* _stmt = nullptr;
};

// The single number a statement answers; -1 when it fails.
int64_t Scalar(Statement& statement) { return statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : -1; }

// A failed query counts as no table, because Scalar then gives -1.
bool HasTable(sqlite3* db, const char* name) {
  Statement table(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
  table.Text(1, name);
  return Scalar(table) == 1;
}

// Rows of kSubmissionColumns; none when a step fails.
std::optional<std::vector<Submission>> Rows(Statement& select) {
  std::vector<Submission> rows;
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW)
    rows.push_back(SubmissionOf([&](int c) { return select.ColumnText(c); },
                                [&](int c) { return select.ColumnInt(c); },
                                [&](int c) { return select.ColumnReal(c); }));
  // An error midway discards the rows gathered so far; an empty list therefore means that nothing
  // matched.
  if (rc != SQLITE_DONE) return std::nullopt;
  return rows;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, Access access, StoreTimeouts timeouts)
    : _timeouts(timeouts) {
  int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // Closes the handle itself, since the destructor does not run for a constructor that throws. The
  // error arrives as a string already copied from the handle, so it outlives the close.
  auto fail = [this, &path](const std::string& what, const std::string& error) {
    sqlite3_close(_db);
    throw std::runtime_error("cannot " + what + " " + path + ": " + error);
  };
  if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK)
    fail("open", _db ? sqlite3_errmsg(_db) : "out of memory");
  // A writer waits this long for another process's transaction on the file before giving up.
  sqlite3_busy_timeout(_db, static_cast<int>(_timeouts.lockWait.count()));
  // A read-only file can be neither switched to WAL nor upgraded, so it is taken at the schema
  // version it has.
  if (access == Access::ReadOnly) {
    if (!HasTable(_db, "submissions")) fail("read", "no table of submissions");
    return;
  }
  // The journal mode cannot be changed inside a transaction, so this comes before Migrate opens
  // one.
  if (!Exec("PRAGMA journal_mode=WAL") ||
      !Exec("PRAGMA synchronous=FULL"))  // an accepted submission survives a power cut
    fail("prepare", sqlite3_errmsg(_db));
  try {
    Migrate();
  } catch (const std::runtime_error& e) {
    fail("upgrade", e.what());
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(_db); }

bool SqliteStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  platform::Log::Error(std::string("submissions: ") + sql +
                       " failed: " + (message ? message : sqlite3_errmsg(_db)));
  sqlite3_free(message);
  return false;
}

void SqliteStore::Migrate() {
  // IMMEDIATE: a second server starting on the same file waits instead of applying a step twice.
  if (!Exec("BEGIN IMMEDIATE")) throw std::runtime_error(sqlite3_errmsg(_db));
  bool done = Exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
  // MAX over an empty table is NULL, which COALESCE turns into 0: no step recorded yet.
  Statement current(_db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  int64_t version = done ? Scalar(current) : -1;
  done = version >= 0;
  const int64_t steps = static_cast<int64_t>(std::size(kMigrations));
  // Versions count from 1 and the array from 0. With three steps, a file at version 2 runs only
  // kMigrations[2], and a new file runs all three. All steps share one transaction, so a failure
  // in the last also undoes the earlier ones. Append new steps at the end: changing an old one
  // does not reach files that recorded it.
  for (int64_t step = version + 1; done && step <= steps; ++step) {
    Statement record(_db,
                     "INSERT INTO schema_migrations (version, applied) VALUES (?, strftime('%s', 'now'))");
    record.Int(1, step);
    done = Exec(kMigrations[step - 1]) && record.Step() == SQLITE_DONE;
  }
  // The loop ran nothing in this case. Refusing keeps this server from writing to a layout it does
  // not know.
  if (done && version > steps) {
    platform::Log::Error("submissions: the file has schema version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(steps));
    done = false;
  }
  if (done && Exec("COMMIT")) return;
  // Read before the ROLLBACK, which replaces the connection's last error.
  std::string error = sqlite3_errmsg(_db);
  Exec("ROLLBACK");
  throw std::runtime_error(version > steps ? "the schema is newer than this server" : error);
}

int SqliteStore::SchemaVersion() {
  std::lock_guard lock(_mutex);
  // Files without the migrations table are told apart by their contents: a submissions table alone
  // means version 1, neither means 0.
  if (!HasTable(_db, "schema_migrations")) return HasTable(_db, "submissions") ? 1 : 0;
  Statement current(_db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  return static_cast<int>(Scalar(current));
}

bool SqliteStore::CanWrite() {
  // A store that stays busy past the wait counts as not writable, so the check cannot hang behind
  // a long operation.
  std::unique_lock lock(_mutex, _timeouts.connectionWait);
  if (!lock) return false;
  // Committed, so the write reaches the file: a full disk fails here as a submission would.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  // Both required ids take the same probe text. Insert and delete share one transaction, so other
  // connections never see the row and none remains, whether it commits or rolls back.
  Statement insert(_db, "INSERT INTO submissions (review_id, device_id) VALUES (?1, ?1)");
  Statement remove(_db, "DELETE FROM submissions WHERE review_id = ?1");
  const std::string probe = "\x01readiness-probe";  // a device id no client sends
  insert.Text(1, probe);
  remove.Text(1, probe);
  if (insert.Step() == SQLITE_DONE && remove.Step() == SQLITE_DONE && Exec("COMMIT")) return true;
  Exec("ROLLBACK");
  return false;
}

SubmissionStore::InsertResult SqliteStore::Insert(const Submission& s, int perDevice,
                                                  Clock::time_point commitBy, Submission* stored) {
  // Waits a limited time, unlike the plain locks in the reading methods, so a request gets Busy
  // instead of queueing without end.
  std::unique_lock lock(_mutex, _timeouts.connectionWait);
  if (!lock) {
    platform::Log::Error("submissions: the store was not free within " +
                         std::to_string(_timeouts.connectionWait.count()) + " ms");
    return InsertResult::Busy;
  }
  // IMMEDIATE takes the write lock before the count is read: another connection's writer waits
  // here instead of counting rows that are about to change.
  if (!Exec("BEGIN IMMEDIATE"))
    return sqlite3_errcode(_db) == SQLITE_BUSY ? InsertResult::Busy : InsertResult::Failed;
  // Looks for a row equal in every field the client sent, leaving out the review id and the time.
  // This comes before the device limit, so a client repeating a stored submission gets its first
  // review id back even when its limit is used up.
  Statement same(_db,
                 "SELECT review_id, created FROM submissions WHERE device_id = ?1 AND game_id = ?2"
                 " AND item_name = ?3 AND item_currency = ?4 AND item_value = ?5 AND amount = ?6"
                 " AND email = ?7 AND account = ?8 AND achievement = ?9 ORDER BY id LIMIT 1");
  same.Text(1, s.deviceId).Text(2, s.gameId).Text(3, s.itemName).Text(4, s.itemCurrency);
  same.Real(5, s.itemValue).Real(6, s.amount).Text(7, s.email).Text(8, s.account).Text(9, s.achievement);
  const int found = same.Step();
  // SQLITE_DONE means that no equal row exists. A found row or an error ends the transaction here
  // with nothing written.
  if (found != SQLITE_DONE) {
    if (found == SQLITE_ROW && stored) {
      // Copied out before the ROLLBACK, while the statement still stands on its row.
      stored->reviewId = same.ColumnText(0);
      stored->createdSeconds = same.ColumnInt(1);
    }
    Exec("ROLLBACK");
    if (found == SQLITE_ROW) return InsertResult::Repeated;
    // The low byte holds the primary code: an extended busy code such as 517 gives 517 & 255 = 5,
    // SQLITE_BUSY.
    return (found & 0xff) == SQLITE_BUSY ? InsertResult::Busy : InsertResult::Failed;
  }
  // The limit is part of the insert itself. With perDevice 5 and 4 rows stored, 4 < 5 holds and
  // the fifth goes in; with 5 stored the SELECT yields no row, and the statement succeeds without
  // a change.
  Statement insert(
      _db,
      "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency, item_value,"
      " amount, email, account, achievement, created)"
      " SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11"
      " WHERE (SELECT COUNT(*) FROM submissions WHERE device_id = ?3) < ?12");
  insert.Text(1, s.reviewId)
      .Text(2, s.gameId)
      .Text(3, s.deviceId)
      .Text(4, s.itemName)
      .Text(5, s.itemCurrency);
  insert.Real(6, s.itemValue).Real(7, s.amount).Text(8, s.email).Text(9, s.account).Text(10, s.achievement);
  insert.Int(11, s.createdSeconds).Int(12, perDevice);
  int rc = insert.Step();
  // Zero changes after a successful step is how the device limit shows.
  bool inserted = rc == SQLITE_DONE && sqlite3_changes(_db) == 1;
  // Kept now because the ROLLBACK below overwrites the error code. The unique index on review_id
  // is what raises it, and the separate result lets the caller tell a taken id from a real
  // failure.
  bool duplicate = sqlite3_extended_errcode(_db) == SQLITE_CONSTRAINT_UNIQUE;
  // Checked as late as possible, just before COMMIT, since waiting for the locks may have used up
  // the time. A failed step skips this and reports its own error below.
  if (rc == SQLITE_DONE && Clock::now() > commitBy) {
    platform::Log::Error("submissions: a submission from " + s.deviceId +
                         " was rolled back: its request ran out of time");
    Exec("ROLLBACK");
    return InsertResult::Busy;
  }
  // A COMMIT can fail with the transaction still open, so it needs the ROLLBACK as well; otherwise
  // the next BEGIN on this connection would fail.
  if (rc != SQLITE_DONE || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    return duplicate ? InsertResult::DuplicateReview : InsertResult::Failed;
  }
  return inserted ? InsertResult::Stored : InsertResult::LimitReached;
}

int SqliteStore::CountForDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions WHERE device_id = ?");
  count.Text(1, deviceId);
  // -1 when the query fails, so callers must not read the result as a plain count.
  return static_cast<int>(Scalar(count));
}

int SqliteStore::Count() {
  std::lock_guard lock(_mutex);
  Statement count(_db, "SELECT COUNT(*) FROM submissions");
  return static_cast<int>(Scalar(count));
}

std::optional<std::vector<std::string>> SqliteStore::ReviewIdsForDevice(const std::string& deviceId) {
  std::lock_guard lock(_mutex);
  Statement select(_db, "SELECT review_id FROM submissions WHERE device_id = ? ORDER BY id");
  select.Text(1, deviceId);
  std::vector<std::string> ids;
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW) ids.push_back(select.ColumnText(0));
  // An unknown device gives an empty list; no value means the read failed.
  if (rc != SQLITE_DONE) return std::nullopt;
  return ids;
}

std::optional<std::vector<Submission>> SqliteStore::List(std::optional<SubmissionStatus> status, int limit) {
  std::lock_guard lock(_mutex);
  // The limit applies in id order, so it keeps the oldest matching rows. One statement serves both
  // the filtered and the unfiltered list.
  Statement select(_db, std::string("SELECT ") + kSubmissionColumns +
                            " FROM submissions WHERE (?1 = '' OR status = ?1) ORDER BY id LIMIT ?2");
  select.Text(1, status ? SubmissionStatusName(*status) : "").Int(2, limit);
  return Rows(select);
}

std::optional<std::vector<Submission>> SqliteStore::PaidBetween(int64_t fromSeconds, int64_t toSeconds) {
  std::lock_guard lock(_mutex);
  // The start is included and the end is not: for 100 to 200, a decision at 200 belongs to the
  // next range, so adjoining ranges never count a payment twice. The id settles the order within
  // one second.
  Statement select(_db, std::string("SELECT ") + kSubmissionColumns +
                            " FROM submissions WHERE status = 'paid' AND decided >= ? AND decided < ?"
                            " ORDER BY decided, id");
  select.Int(1, fromSeconds).Int(2, toSeconds);
  return Rows(select);
}

// Takes no lock: the caller holds _mutex. Decide and PutDocument call it inside their open
// transaction, so the audit line is kept or undone together with the change it describes.
bool SqliteStore::InsertAudit(const AuditEntry& entry) {
  Statement insert(
      _db, "INSERT INTO audit (at, operator, action, review_id, detail, address) VALUES (?, ?, ?, ?, ?, ?)");
  insert.Int(1, entry.atSeconds).Text(2, entry.operatorName).Text(3, entry.action).Text(4, entry.reviewId);
  insert.Text(5, entry.detail).Text(6, entry.address);
  return insert.Step() == SQLITE_DONE;
}

SubmissionStore::DecideResult SqliteStore::Decide(const std::string& reviewId, SubmissionStatus status,
                                                  const std::string& reason, const AuditEntry& audit) {
  std::lock_guard lock(_mutex);
  if (!Exec("BEGIN IMMEDIATE")) return DecideResult::Failed;
  // The condition on 'pending' lets only the first decision through; a later one changes no row
  // and cannot overwrite it. Time and operator come from the audit entry, so the row and its audit
  // line agree.
  Statement update(_db,
                   "UPDATE submissions SET status = ?, reason = ?, decided = ?, decided_by = ?"
                   " WHERE review_id = ? AND status = 'pending'");
  update.Text(1, SubmissionStatusName(status))
      .Text(2, reason)
      .Int(3, audit.atSeconds)
      .Text(4, audit.operatorName);
  update.Text(5, reviewId);
  DecideResult result = DecideResult::Failed;
  if (update.Step() == SQLITE_DONE) {
    // Read before InsertAudit, whose own insert would replace the count.
    if (sqlite3_changes(_db) == 1) {
      result = InsertAudit(audit) ? DecideResult::Done : DecideResult::Failed;
    } else {
      // No row changed: this tells an unknown review id from one already decided.
      Statement exists(_db, "SELECT COUNT(*) FROM submissions WHERE review_id = ?");
      exists.Text(1, reviewId);
      int64_t found = Scalar(exists);
      result = found < 0    ? DecideResult::Failed
               : found == 0 ? DecideResult::NotFound
                            : DecideResult::NotPending;
    }
  }
  // Every outcome but Done is rolled back, including a decision whose audit line could not be
  // written. A failed COMMIT turns Done into Failed.
  if (result != DecideResult::Done || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    return result == DecideResult::Done ? DecideResult::Failed : result;
  }
  return result;
}

bool SqliteStore::Audit(const AuditEntry& entry) {
  std::lock_guard lock(_mutex);
  // With no transaction open, the single insert commits by itself.
  return InsertAudit(entry);
}

std::optional<std::vector<AuditEntry>> SqliteStore::AuditLog(int limit) {
  std::lock_guard lock(_mutex);
  // The inner query takes the newest lines and the outer one puts them back in order: with ids 1
  // to 5 and a limit of 2 it picks 5 and 4, then returns 4, 5.
  Statement select(_db,
                   "SELECT at, operator, action, review_id, detail, address FROM"
                   " (SELECT * FROM audit ORDER BY id DESC LIMIT ?) ORDER BY id");
  select.Int(1, limit);
  std::vector<AuditEntry> lines;
  int rc;
  while ((rc = select.Step()) == SQLITE_ROW)
    lines.push_back({select.ColumnInt(0), select.ColumnText(1), select.ColumnText(2), select.ColumnText(3),
                     select.ColumnText(4), select.ColumnText(5)});
  if (rc != SQLITE_DONE) return std::nullopt;
  return lines;
}

bool SqliteStore::PutDocument(const std::string& text, const AuditEntry& audit) {
  std::lock_guard lock(_mutex);
  if (!Exec("BEGIN IMMEDIATE")) return false;
  // The table holds one 'config' row, which a later upload replaces; earlier texts are not kept.
  Statement put(_db,
                "INSERT INTO documents (name, body, updated, updated_by) VALUES ('config', ?1, ?2, ?3)"
                " ON CONFLICT (name) DO UPDATE SET body = ?1, updated = ?2, updated_by = ?3");
  put.Text(1, text).Int(2, audit.atSeconds).Text(3, audit.operatorName);
  // The audit line must succeed before the COMMIT, so a new document never takes effect without
  // its record.
  if (put.Step() == SQLITE_DONE && InsertAudit(audit) && Exec("COMMIT")) return true;
  Exec("ROLLBACK");
  return false;
}

std::optional<std::string> SqliteStore::Document() {
  std::lock_guard lock(_mutex);
  Statement select(_db, "SELECT body FROM documents WHERE name = 'config'");
  // No value stands both for a document never stored and for a failed read; the latter is also
  // logged.
  return select.Step() == SQLITE_ROW ? std::optional(select.ColumnText(0)) : std::nullopt;
}

}  // namespace redeemserver
