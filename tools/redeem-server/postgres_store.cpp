/*
 * Stores submissions, audit lines and the configuration document in PostgreSQL through a pool of
 * connections. A read-write store brings the schema up to date before anything else and registers
 * the same step for connections made again; a read-only one just checks that the submissions table
 * exists. Changes of several statements go through the Transaction helper, whose body may run
 * twice and so has to reset the results it captured. Single statements run without that second
 * try.
 */
#include "postgres_store.h"

#include <stdexcept>

#include "platform/core/decimal_text.h"
#include "platform/core/log.h"
#include "postgres_pool.h"
#include "submission_columns.h"

namespace redeemserver {
namespace {

using Result = PostgresPool::Result;

// Any number that is the same for every server: instances starting together take turns upgrading.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7210017)";

// Schema steps in order; the database records the steps it has in schema_migrations.
const char* const kMigrations[] = {
    "CREATE TABLE submissions ("
    " id BIGSERIAL PRIMARY KEY, review_id TEXT NOT NULL UNIQUE, game_id TEXT NOT NULL,"
    " device_id TEXT NOT NULL, item_name TEXT NOT NULL, item_currency TEXT NOT NULL,"
    " item_value DOUBLE PRECISION NOT NULL, amount DOUBLE PRECISION NOT NULL, email TEXT NOT NULL,"
    " account TEXT NOT NULL, achievement TEXT NOT NULL, created BIGINT NOT NULL,"
    " status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'paid', 'refused')),"
    " reason TEXT NOT NULL DEFAULT '', decided BIGINT NOT NULL DEFAULT 0, decided_by TEXT NOT NULL DEFAULT "
    "'');"
    "CREATE INDEX submissions_device ON submissions (device_id);"
    "CREATE INDEX submissions_status ON submissions (status, decided);"
    // One row per device: the lock the limit is counted under.
    "CREATE TABLE devices (device_id TEXT PRIMARY KEY);"
    "CREATE TABLE audit (id BIGSERIAL PRIMARY KEY, at BIGINT NOT NULL, operator TEXT NOT NULL,"
    " action TEXT NOT NULL, review_id TEXT NOT NULL, detail TEXT NOT NULL);"
    "CREATE TABLE documents (name TEXT PRIMARY KEY, body TEXT NOT NULL, updated BIGINT NOT NULL,"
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
    " password_hash TEXT NOT NULL, created BIGINT NOT NULL);"
    "CREATE TABLE console_sessions (token_hash TEXT PRIMARY KEY, operator TEXT NOT NULL, csrf TEXT NOT NULL,"
    " created BIGINT NOT NULL, last_seen BIGINT NOT NULL, expires BIGINT NOT NULL);"
    "CREATE TABLE login_attempts (id BIGSERIAL PRIMARY KEY, at BIGINT NOT NULL, operator TEXT NOT NULL,"
    " address TEXT NOT NULL, failed INTEGER NOT NULL);"
    "CREATE INDEX login_attempts_operator ON login_attempts (operator, at);"
    "CREATE INDEX login_attempts_address ON login_attempts (address, at);"
    // A row per name and per address, locked while an attempt is counted.
    "CREATE TABLE login_locks (key TEXT PRIMARY KEY);"
    "CREATE TABLE console_settings (name TEXT PRIMARY KEY, value DOUBLE PRECISION NOT NULL);",
};

std::string Number(double value) { return platform::DecimalText::Shortest(value); }

// Callers cast an int to int64_t first: it converts equally well to double, so the call would be
// ambiguous.
std::string Number(int64_t value) { return std::to_string(value); }

// A NULL reads as 0. A missing row makes Text throw std::out_of_range, so the statement has to
// have succeeded and returned the row.
int64_t IntOf(const Result& result, size_t row = 0, size_t column = 0) {
  return std::strtoll(result.Text(row, column).c_str(), nullptr, 10);
}

// Columns are read by position, so the result has to come from a SELECT of kSubmissionColumns, as
// in List and PaidBetween.
std::vector<Submission> Rows(const Result& result) {
  std::vector<Submission> rows;
  for (size_t r = 0; r < result.rows.size(); ++r)
    rows.push_back(SubmissionOf([&](size_t c) { return result.Text(r, c); },
                                [&](size_t c) { return IntOf(result, r, c); },
                                [&](size_t c) { return std::strtod(result.Text(r, c).c_str(), nullptr); }));
  return rows;
}

std::optional<std::vector<Submission>> Select(PostgresPool& pool, const std::string& sql,
                                              const std::vector<std::string>& params) {
  auto result = pool.Run(sql.c_str(), params);
  // Nullopt means the statement failed; a query that matches nothing gives an empty vector.
  if (!result.ok) return std::nullopt;
  return Rows(result);
}

// Runs on the caller's lease, so inside a transaction the audit line is committed or rolled back
// together with the change it describes.
bool InsertAudit(PostgresPool::Lease& lease, const AuditEntry& e) {
  return lease
      .Run(
          "INSERT INTO audit (at, operator, action, review_id, detail, address) VALUES ($1, $2, $3, $4, $5, "
          "$6)",
          {Number(e.atSeconds), e.operatorName, e.action, e.reviewId, e.detail, e.address})
      .ok;
}

// Brings the schema up to date on `lease`; the schema version found, or -1 when a step failed.
int64_t Migrate(PostgresPool::Lease& lease) {
  // Stays -1 until the database's version has been read, so a failure before that is reported as
  // one.
  int64_t version = -1;
  const int64_t steps = static_cast<int64_t>(std::size(kMigrations));
  auto outcome = lease.Transaction([&] {
    // Taken before the version is read and held until the transaction ends: a second instance then
    // reads the version the first one committed and finds no step left to run.
    if (!lease.Run(kMigrationLock).ok) return false;
    if (!lease
             .Run("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                  " applied TIMESTAMPTZ NOT NULL DEFAULT now())")
             .ok)
      return false;
    auto current = lease.Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (!current.ok) return false;
    version = IntOf(current);
    // A database ahead of this program is left as it is; version keeps the higher number, which
    // tells the caller why.
    if (version > steps) return false;
    // Steps count from 1, the array from 0: at version 1 with two steps, only kMigrations[1] runs.
    // New steps go at the end, and changing a step has no effect on databases that already
    // recorded it.
    for (int64_t step = version + 1; step <= steps; ++step) {
      if (!lease.Run(kMigrations[step - 1]).ok) return false;
      // Recorded in the same transaction as the step itself, so a failure leaves neither behind.
      if (!lease.Run("INSERT INTO schema_migrations (version) VALUES ($1)", {Number(step)}).ok) return false;
    }
    return true;
  });
  // This is the version found, not the one reached: 0 for a database that was empty before.
  if (outcome == PostgresPool::Outcome::Committed) return version;
  // After a failed step version still holds the old number, say 1, which would pass for success;
  // after a rollback only a version above steps is passed on.
  return version > steps ? version : -1;
}

// Acquires a connection and runs `body` (which takes the lease) as one transaction. When the
// connection turns out to be gone before COMMIT was sent, nothing was committed, so the
// transaction runs once more on a fresh connection; never after a commit may have happened.
// None when no connection was free in time.
template <typename Body>
std::optional<PostgresPool::Outcome> Transaction(PostgresPool& pool, Body body) {
  // Starting as Lost lets the loop in; an outcome other than Lost ends it after the first attempt.
  auto outcome = PostgresPool::Outcome::Lost;
  for (int attempt = 0; attempt < 2 && outcome == PostgresPool::Outcome::Lost; ++attempt) {
    auto lease = pool.Acquire();
    if (!lease) return std::nullopt;
    // Acquire repairs only connections already known to be broken. After a database restart the
    // idle ones still look healthy until a statement fails, so the second attempt reconnects
    // whichever one it was given.
    if (attempt > 0 && !lease->Reconnect()) return outcome;
    outcome = lease->Transaction([&] { return body(*lease); });
  }
  return outcome;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url, Access access, int connections, StoreTimeouts timeouts)
    : _pool(std::make_unique<PostgresPool>(url, access == Access::ReadOnly ? 1 : connections, timeouts)) {
  if (access == Access::ReadWrite) {
    auto lease = _pool->Acquire();
    const int64_t steps = static_cast<int64_t>(std::size(kMigrations));
    const int64_t version = lease ? Migrate(*lease) : -1;
    if (version > steps)
      throw std::runtime_error("the database schema (version " + std::to_string(version) +
                               ") is newer than this server");
    if (version < 0) throw std::runtime_error("cannot bring the database schema up to date");
    // A database dropped and created again empty gets its tables back on the next connection.
    auto migrate = [](PostgresPool::Lease& again) {
      // A schema newer than this server counts as a failure here too: with two steps, a found
      // version of 3 makes Reconnect return false.
      const int64_t found = Migrate(again);
      return found >= 0 && found <= static_cast<int64_t>(std::size(kMigrations));
    };
    _pool->OnReconnect(migrate);
    // Opened once the schema is in place, so the step is needed only after a reconnect. With a
    // connection of its own, CanWrite does not queue behind requests. The pointer stays null in a
    // read-only store, which is how CanWrite recognises one.
    _probe = std::make_unique<PostgresPool>(url, 1, timeouts);
    _probe->OnReconnect(migrate);
    return;
  }
  // to_regclass gives NULL for an unknown table instead of an error, so a missing table arrives as
  // "f" rather than as a failed statement.
  auto table = _pool->Run("SELECT to_regclass('submissions') IS NOT NULL");
  if (!table.ok || table.Text(0, 0) != "t")
    throw std::runtime_error("cannot read " + Redacted(url) + ": no table of submissions");
}

PostgresStore::~PostgresStore() = default;

// Gives -1 when the query fails, which includes a database without the schema_migrations table,
// and 0 when that table is empty.
int PostgresStore::SchemaVersion() {
  auto result = _pool->Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  return result.ok ? static_cast<int>(IntOf(result)) : -1;
}

bool PostgresStore::CanWrite() {
  if (!_probe) return false;  // opened read-only
  // A device id no client sends; its rows live only inside this transaction.
  static const std::string probe = "\x01readiness-probe";
  // The rows are inserted, deleted and then committed rather than rolled back, so a COMMIT that
  // fails also makes the answer false. Two servers probing at once meet at the devices row, where
  // the second waits for the first to finish.
  auto outcome = Transaction(*_probe, [](PostgresPool::Lease& lease) {
    return lease.Run("INSERT INTO devices (device_id) VALUES ($1) ON CONFLICT DO NOTHING", {probe}).ok &&
           lease
               .Run(
                   "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency,"
                   " item_value, amount, email, account, achievement, created)"
                   " VALUES ($1, '', $1, '', '', 0, 0, '', '', '', 0)",
                   {probe})
               .ok &&
           lease.Run("DELETE FROM submissions WHERE review_id = $1", {probe}).ok &&
           lease.Run("DELETE FROM devices WHERE device_id = $1", {probe}).ok;
  });
  return outcome == PostgresPool::Outcome::Committed;
}

// Settles in one transaction whether a submission is a repeat, over the device's limit or new. The
// order matters: lock the device, look for an identical submission, then insert. A repeat is
// therefore recognised even when the device has reached its limit. `stored` may be null; it is
// written only for Repeated and then carries just the review id and creation time, with the other
// fields at their defaults.
SubmissionStore::InsertResult PostgresStore::Insert(const Submission& s, int perDevice,
                                                    Clock::time_point commitBy, Submission* stored) {
  bool inserted = false;
  bool late = false;
  std::optional<Submission> first;
  Result failure;
  auto outcome = Transaction(*_pool, [&](PostgresPool::Lease& lease) {
    // The transaction may run twice; without this reset, what the lost attempt found would decide
    // the answer of the second.
    inserted = late = false;
    first.reset();
    // The upsert locks the device's row until COMMIT: a second instance's insert for the same device
    // waits here, then counts with this one's row in view (each statement sees the latest commits).
    auto locked = lease.Run(
        "INSERT INTO devices (device_id) VALUES ($1)"
        " ON CONFLICT (device_id) DO UPDATE SET device_id = EXCLUDED.device_id",
        {s.deviceId});
    if (!locked.ok) {
      failure = locked;
      return false;
    }
    // Compares the inserted columns except review_id and created, so the same submission under a
    // new review id is still a repeat. The numbers go through the same text conversion as in the
    // insert below, so equal values compare equal. The oldest match wins.
    auto same = lease.Run(
        "SELECT review_id, created FROM submissions WHERE device_id = $1 AND game_id = $2"
        " AND item_name = $3 AND item_currency = $4 AND item_value = $5::float8 AND amount = $6::float8"
        " AND email = $7 AND account = $8 AND achievement = $9 ORDER BY id LIMIT 1",
        {s.deviceId, s.gameId, s.itemName, s.itemCurrency, Number(s.itemValue), Number(s.amount), s.email,
         s.account, s.achievement});
    if (!same.ok) {
      failure = same;
      return false;
    }
    if (!same.rows.empty()) {
      first.emplace();
      first->reviewId = same.Text(0, 0);
      first->createdSeconds = IntOf(same, 0, 1);
      // Returns true although nothing was stored: there is no error to undo, and `first` carries
      // the answer.
      return true;
    }
    // The limit is part of the insert itself. With perDevice 3 and three rows stored, 3 < 3 is
    // false, so no row is written and changed is 0, without an error. The count holds because the
    // device's row is still locked.
    auto insert = lease.Run(
        "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency, item_value, "
        "amount,"
        " email, account, achievement, created)"
        " SELECT $1::text, $2::text, $3::text, $4::text, $5::text, $6::float8, $7::float8, $8::text, "
        "$9::text,"
        " $10::text, $11::bigint"
        " WHERE (SELECT COUNT(*) FROM submissions WHERE device_id = $3) < $12::bigint",
        {s.reviewId, s.gameId, s.deviceId, s.itemName, s.itemCurrency, Number(s.itemValue), Number(s.amount),
         s.email, s.account, s.achievement, Number(s.createdSeconds),
         Number(static_cast<int64_t>(perDevice))});
    if (!insert.ok) {
      failure = insert;
      return false;
    }
    inserted = insert.changed == 1;
    // Looked at last, right before COMMIT, so a row is not kept for a request whose time has run
    // out during the waits above.
    late = Clock::now() > commitBy;
    return !late;
  });
  if (!outcome) return InsertResult::Busy;
  switch (*outcome) {
    case PostgresPool::Outcome::Committed:
      // Asked before `inserted`, which is false for a repeat as well and would turn it into
      // LimitReached.
      if (first) {
        if (stored) *stored = *first;
        return InsertResult::Repeated;
      }
      return inserted ? InsertResult::Stored : InsertResult::LimitReached;
    case PostgresPool::Outcome::RolledBack:
      // A late rollback has no failed statement behind it, so it has to be told apart before
      // `failure` is consulted.
      if (late) {
        platform::Log::Error("submissions: a submission from " + s.deviceId +
                             " was rolled back: its request ran out of time");
        return InsertResult::Busy;
      }
      // 23505 is unique_violation: the review id is already taken by another submission.
      if (failure.state == "23505") return InsertResult::DuplicateReview;
      return failure.Busy() ? InsertResult::Busy : InsertResult::Failed;
    case PostgresPool::Outcome::Lost:
    // After Unknown the row may be stored all the same, so Failed does not prove its absence.
    // Sending the submission again is harmless: if it was stored, it comes back as Repeated.
    case PostgresPool::Outcome::Unknown: break;
  }
  return InsertResult::Failed;
}

int PostgresStore::CountForDevice(const std::string& deviceId) {
  auto result = _pool->Run("SELECT COUNT(*) FROM submissions WHERE device_id = $1", {deviceId});
  // A failed query gives -1, so callers can tell it from a device with no submissions.
  return result.ok ? static_cast<int>(IntOf(result)) : -1;
}

int PostgresStore::Count() {
  auto result = _pool->Run("SELECT COUNT(*) FROM submissions");
  return result.ok ? static_cast<int>(IntOf(result)) : -1;
}

// Ids come in the order of insertion. An unknown device gives an empty list, a failed query
// nullopt.
std::optional<std::vector<std::string>> PostgresStore::ReviewIdsForDevice(const std::string& deviceId) {
  auto result = _pool->Run("SELECT review_id FROM submissions WHERE device_id = $1 ORDER BY id", {deviceId});
  if (!result.ok) return std::nullopt;
  std::vector<std::string> ids;
  for (size_t r = 0; r < result.rows.size(); ++r) ids.push_back(result.Text(r, 0));
  return ids;
}

std::optional<std::vector<Submission>> PostgresStore::List(std::optional<SubmissionStatus> status,
                                                           int limit) {
  // One statement serves both cases: a missing status is sent as an empty text, which makes the
  // first half of the condition true for every row. The limit counts from the oldest submission.
  return Select(*_pool,
                std::string("SELECT ") + kSubmissionColumns +
                    " FROM submissions WHERE ($1::text = '' OR status = $1::text) ORDER BY id LIMIT $2",
                {status ? SubmissionStatusName(*status) : "", Number(static_cast<int64_t>(limit))});
}

// The range includes its start and excludes its end, so adjoining ranges neither skip nor repeat a
// row: one decided at 200 is in 200 to 300 but not in 100 to 200.
std::optional<std::vector<Submission>> PostgresStore::PaidBetween(int64_t fromSeconds, int64_t toSeconds) {
  return Select(
      *_pool,
      std::string("SELECT ") + kSubmissionColumns +
          " FROM submissions WHERE status = 'paid' AND decided >= $1 AND decided < $2 ORDER BY decided, id",
      {Number(fromSeconds), Number(toSeconds)});
}

// Moves a pending submission to `status` and writes its audit line in the same transaction; the
// audit entry also supplies the time and operator stored with the submission. The pending
// condition in the UPDATE settles a race between two operators: the second waits for the first
// one's row lock, then finds the row decided and changes nothing.
SubmissionStore::DecideResult PostgresStore::Decide(const std::string& reviewId, SubmissionStatus status,
                                                    const std::string& reason, const AuditEntry& audit) {
  DecideResult result = DecideResult::Failed;
  auto outcome = Transaction(*_pool, [&](PostgresPool::Lease& lease) {
    result = DecideResult::Failed;
    auto update = lease.Run(
        "UPDATE submissions SET status = $1, reason = $2, decided = $3, decided_by = $4"
        " WHERE review_id = $5 AND status = 'pending'",
        {SubmissionStatusName(status), reason, Number(audit.atSeconds), audit.operatorName, reviewId});
    if (!update.ok) return false;
    if (update.changed == 1) {
      // Set before the audit line is written, so it is provisional until the transaction has
      // committed.
      result = DecideResult::Done;
      return InsertAudit(lease, audit);
    }
    // No row changed, either because the id is unknown or because the submission was decided
    // before; the count tells which. Nothing was written, so the body ends in a rollback.
    auto exists = lease.Run("SELECT COUNT(*) FROM submissions WHERE review_id = $1", {reviewId});
    if (exists.ok) result = IntOf(exists) == 0 ? DecideResult::NotFound : DecideResult::NotPending;
    return false;
  });
  const bool committed = outcome == PostgresPool::Outcome::Committed;
  // Neither a missing connection nor a broken one leaves a result to rely on. After Unknown the
  // decision may still have been stored.
  if (!outcome || (!committed && *outcome != PostgresPool::Outcome::RolledBack)) return DecideResult::Failed;
  // NotFound and NotPending come with a rollback and stand. Done with a rollback means the audit
  // line or the COMMIT failed, so the decision was undone and Failed is returned.
  return committed || result != DecideResult::Done ? result : DecideResult::Failed;
}

// A single statement that commits by itself. A connection that breaks while it runs gives false,
// with no second try.
bool PostgresStore::Audit(const AuditEntry& entry) {
  auto lease = _pool->Acquire();
  return lease && InsertAudit(*lease, entry);
}

std::optional<std::vector<AuditEntry>> PostgresStore::AuditLog(int limit) {
  // The inner query picks the newest lines, the outer one puts them back in order: of ids 1 to 5
  // with limit 2 it returns 4, then 5.
  auto result = _pool->Run(
      "SELECT at, operator, action, review_id, detail, address FROM"
      " (SELECT * FROM audit ORDER BY id DESC LIMIT $1) newest ORDER BY id",
      {Number(static_cast<int64_t>(limit))});
  if (!result.ok) return std::nullopt;
  std::vector<AuditEntry> lines;
  // The braces fill AuditEntry by position, so the SELECT has to list its columns in the order of
  // the fields.
  for (size_t r = 0; r < result.rows.size(); ++r)
    lines.push_back({IntOf(result, r, 0), result.Text(r, 1), result.Text(r, 2), result.Text(r, 3),
                     result.Text(r, 4), result.Text(r, 5)});
  return lines;
}

// Keeps one row, named 'config', and overwrites it, so the previous text is gone once this
// commits. Without a free connection the outcome is empty, which compares unequal to Committed and
// gives false.
bool PostgresStore::PutDocument(const std::string& text, const AuditEntry& audit) {
  return Transaction(*_pool, [&](PostgresPool::Lease& lease) {
           return lease
                      .Run(
                          "INSERT INTO documents (name, body, updated, updated_by) VALUES ('config', $1, $2, "
                          "$3)"
                          " ON CONFLICT (name) DO UPDATE SET body = $1, updated = $2, updated_by = $3",
                          {text, Number(audit.atSeconds), audit.operatorName})
                      .ok &&
                  InsertAudit(lease, audit);
         }) == PostgresPool::Outcome::Committed;
}

std::optional<std::string> PostgresStore::Document() {
  auto result = _pool->Run("SELECT body FROM documents WHERE name = 'config'");
  // Nullopt stands for both a failed query and a document that was never put.
  if (!result.ok || result.rows.empty()) return std::nullopt;
  return result.Text(0, 0);
}

}  // namespace redeemserver
