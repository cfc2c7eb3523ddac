/*
 * Reads submissions and keeps operators, sessions, sign-in attempts, settings and the audit trail,
 * over one SQL link. Query text is put together from fixed fragments, while values travel as
 * numbered parameters that Conditions counts out as clauses are added. Submission lists go through
 * one reader that maps rows to structs, and counts through another. A failed query comes back as
 * nullopt, -1 or false; list and count reads keep that apart from an empty result, while lookups
 * of a single operator or session do not. Adding an operator or changing a setting writes its
 * audit entry in the same transaction.
 */
#include "console_store.h"

#include <cctype>

#include "submission_columns.h"

namespace redeemserver {
namespace {

// The row id, then kSubmissionColumns.
std::vector<StoredSubmission> RowsOf(const SqlRows& rows) {
  std::vector<StoredSubmission> out;
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    StoredSubmission row;
    row.id = rows.Int(r, 0);
    // Column 0 is the id selected ahead of kSubmissionColumns, so each reader shifts by one:
    // SubmissionOf's column 0 is column 1 of the result.
    row.submission = SubmissionOf([&](size_t c) { return rows.Text(r, c + 1); },
                                  [&](size_t c) { return rows.Int(r, c + 1); },
                                  [&](size_t c) { return rows.Real(r, c + 1); });
    out.push_back(std::move(row));
  }
  return out;
}

// Builds a WHERE clause of fixed fragments, each value a numbered parameter.
class Conditions {
 public:
  // `fragment` holds "?" where the next parameter goes.
  void Add(const std::string& fragment, const std::vector<SqlValue>& values) {
    // Each "?" becomes the position of its value in _params. With one parameter already held,
    // "(account = ? OR email = ?)" turns into "(account = $2 OR email = $3)". Values must be
    // listed in the order of their marks; a "?" with no value left is copied as it stands.
    std::string text;
    size_t next = 0;
    for (char c : fragment) {
      if (c == '?' && next < values.size()) {
        _params.push_back(values[next++]);
        text += "$" + std::to_string(_params.size());
      } else {
        text += c;
      }
    }
    // Fragments are joined with AND, so one that contains an OR has to bring its own parentheses,
    // or the AND would bind to just one side of it.
    _where += (_where.empty() ? "WHERE " : " AND ") + text;
  }
  // Numbers a value for use outside the WHERE clause, such as a LIMIT. It grows the same parameter
  // list, so Params() must be read after the last call here.
  std::string Placeholder(const SqlValue& value) {
    _params.push_back(value);
    return "$" + std::to_string(_params.size());
  }
  const std::string& Where() const { return _where; }
  const std::vector<SqlValue>& Params() const { return _params; }

 private:
  std::string _where;
  // Entry i is bound to $i+1. Entries are only appended, which keeps numbers already written into
  // text valid.
  std::vector<SqlValue> _params;
};

// The account a payout goes to: the account entry, else the email.
void AddPayoutAccount(Conditions& where, const Submission& s) {
  // The email stands in only for rows whose own account is empty too, so a row with an account is
  // not matched through its email alone.
  if (!s.account.empty())
    where.Add("account = ?", {s.account});
  else
    where.Add("account = '' AND email = ?", {s.email});
}

// Takes the link as an argument so that the entry can join a caller's transaction: pass `within`
// there, not the store's own link. Anything but exactly one inserted row counts as failure.
bool InsertAudit(SqlLink& link, const AuditEntry& e) {
  auto insert = link.Query(
      "INSERT INTO audit (at, operator, action, review_id, detail, address) VALUES ($1, $2, $3, $4, $5, $6)",
      {e.atSeconds, e.operatorName, e.action, e.reviewId, e.detail, e.address});
  return insert && insert->changed == 1;
}

}  // namespace

// These words are what the operators table stores and what ParseOperatorRole reads back, so both
// functions must change together; existing rows would otherwise read as Reviewer.
const char* OperatorRoleName(OperatorRole role) { return role == OperatorRole::Admin ? "admin" : "reviewer"; }

// Accepts 1 to 64 bytes of letters, digits and ". _ @ -". The cast matters because isalnum is
// undefined for negative values, which bytes above 127 become where char is signed.
bool IsOperatorName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '@' && c != '-')
      return false;
  return true;
}

// Matches the exact lower-case words. Callers here turn nullopt into Reviewer, so an unknown role
// in the table does not grant Admin.
std::optional<OperatorRole> ParseOperatorRole(const std::string& name) {
  if (name == "admin") return OperatorRole::Admin;
  if (name == "reviewer") return OperatorRole::Reviewer;
  return std::nullopt;
}

// `rest` is placed in the SQL as it is: it may hold only fixed text and placeholders, with every
// value in `params`. An empty vector means nothing matched, nullopt that the query failed.
std::optional<std::vector<StoredSubmission>> ConsoleStore::Submissions(const std::string& rest,
                                                                       const std::vector<SqlValue>& params) {
  auto rows = _link->Query(std::string("SELECT id, ") + kSubmissionColumns + " FROM submissions " + rest,
                           params);
  if (!rows) return std::nullopt;
  return RowsOf(*rows);
}

// -1 marks a failed query, so callers can tell it from a true count of 0.
int64_t ConsoleStore::Count(const std::string& sql, const std::vector<SqlValue>& params) {
  auto rows = _link->Query(sql, params);
  return rows && !rows->rows.empty() ? rows->Int(0, 0) : -1;
}

std::optional<QueuePage> ConsoleStore::Queue(const QueueFilter& filter,
                                             const std::optional<QueueCursor>& after, int limit) {
  const bool newest = filter.order == QueueFilter::Order::Newest;
  // A range or a currency off the page's order is read as a value ("+ 0", "|| ''"), so that no store
  // walks its index and sorts the whole range for one page: the order's own index, read from its
  // end, finds the page's rows after a few skipped ones.
  const std::string value = newest ? "item_value + 0" : "item_value";
  const std::string created = newest ? "created" : "created + 0";
  const std::string currency = newest ? "item_currency" : "item_currency || ''";
  Conditions where;
  where.Add("status = ?", {std::string(SubmissionStatusName(filter.status))});
  if (!filter.currency.empty()) where.Add(currency + " = ?", {filter.currency});
  if (!filter.item.empty()) where.Add("item_name = ?", {filter.item});
  if (!filter.device.empty()) where.Add("device_id = ?", {filter.device});
  if (!filter.account.empty()) where.Add("(account = ? OR email = ?)", {filter.account, filter.account});
  if (filter.minValue) where.Add(value + " >= ?", {*filter.minValue});
  if (filter.maxValue) where.Add(value + " <= ?", {*filter.maxValue});
  if (filter.fromSeconds) where.Add(created + " >= ?", {*filter.fromSeconds});
  // The start is included and the end is not, so back-to-back ranges share no submission.
  if (filter.toSeconds) where.Add(created + " < ?", {*filter.toSeconds});
  const std::string key = newest ? "created" : "item_value";
  // The page continues after the last row shown, not at an offset, so rows arriving meanwhile do
  // not shift it. The id breaks ties: after key 100 and id 7 come rows below 100, or at 100 with
  // an id under 7. The cursor must come from the same order, since its key is a time in one and a
  // value in the other.
  if (after) {
    SqlValue mark = newest ? SqlValue(static_cast<int64_t>(after->key)) : SqlValue(after->key);
    where.Add("(" + key + ", id) < (?, ?)", {mark, after->id});
  }
  std::string sql = where.Where();
  // One row more than asked for shows whether another page exists. With a limit of 50, 51 rows
  // coming back mean yes; the extra one is dropped and the cursor is taken from the 50th. The
  // limit must be at least 1, as the cursor needs a last row.
  sql += " ORDER BY " + key + " DESC, id DESC LIMIT " + where.Placeholder(static_cast<int64_t>(limit) + 1);
  auto rows = Submissions(sql, where.Params());
  if (!rows) return std::nullopt;
  QueuePage result;
  if (static_cast<int>(rows->size()) > limit) {
    rows->resize(static_cast<size_t>(limit));
    const StoredSubmission& last = rows->back();
    result.next = QueueCursor{
        newest ? static_cast<double>(last.submission.createdSeconds) : last.submission.itemValue, last.id};
  }
  result.rows = std::move(*rows);
  return result;
}

std::optional<std::vector<StoredSubmission>> ConsoleStore::Find(const std::string& reviewId) {
  return Submissions("WHERE review_id = $1", {reviewId});
}

std::optional<std::vector<StoredSubmission>> ConsoleStore::DeviceSubmissions(const std::string& deviceId,
                                                                             int limit) {
  return Submissions("WHERE device_id = $1 ORDER BY created DESC, id DESC LIMIT $2",
                     {deviceId, static_cast<int64_t>(limit)});
}

std::optional<std::vector<StoredSubmission>> ConsoleStore::SameAccountElsewhere(const Submission& s,
                                                                                int limit) {
  Conditions where;
  AddPayoutAccount(where, s);
  where.Add("device_id <> ?", {s.deviceId});
  // The WHERE text is complete before the limit takes the next number; the order and the limit
  // keep the latest matches.
  std::string sql = where.Where();
  sql += " ORDER BY created DESC, id DESC LIMIT " + where.Placeholder(static_cast<int64_t>(limit));
  return Submissions(sql, where.Params());
}

// Unlike SameAccountElsewhere, this leaves the submission's own device in: an account used from a
// single device counts 1.
int64_t ConsoleStore::AccountDevices(const Submission& s) {
  Conditions where;
  AddPayoutAccount(where, s);
  return Count("SELECT COUNT(DISTINCT device_id) FROM submissions " + where.Where(), where.Params());
}

double ConsoleStore::DeviceDayTotal(const Submission& s, int64_t dayStart) {
  // Sums the 86400 seconds from dayStart, end excluded: a start of 86400 covers 86400 to 172799.
  // Only the submission's own currency is added up, since amounts in different currencies have no
  // common sum. COALESCE makes a day without rows 0, leaving -1 for a failed query.
  auto rows = _link->Query(
      "SELECT COALESCE(SUM(item_value), 0) FROM submissions"
      " WHERE device_id = $1 AND created >= $2 AND created < $3 AND item_currency = $4",
      {s.deviceId, dayStart, dayStart + int64_t{86400}, s.itemCurrency});
  return rows && !rows->rows.empty() ? rows->Real(0, 0) : -1;
}

// Both ends are included here, unlike the day total and the value bands, so adjoining ranges would
// count a submission on the shared second twice.
int64_t ConsoleStore::DeviceSubmissionsBetween(const std::string& deviceId, int64_t from, int64_t to) {
  return Count("SELECT COUNT(*) FROM submissions WHERE device_id = $1 AND created >= $2 AND created <= $3",
               {deviceId, from, to});
}

int64_t ConsoleStore::IdenticalBetween(const StoredSubmission& row, int64_t from, int64_t to) {
  const Submission& s = row.submission;
  // The row's own id is excluded, so 0 means no twin. The email must match even where the account
  // already does, and the value is compared exactly.
  Conditions where;
  AddPayoutAccount(where, s);
  where.Add("email = ? AND item_name = ? AND item_currency = ? AND item_value = ?",
            {s.email, s.itemName, s.itemCurrency, s.itemValue});
  where.Add("created >= ? AND created <= ? AND id <> ?", {from, to, row.id});
  return Count("SELECT COUNT(*) FROM submissions " + where.Where(), where.Params());
}

int64_t ConsoleStore::DevicesWithValueBetween(const std::string& currency, double low, double high,
                                              int64_t from, int64_t to) {
  // Bands are half-open in value and time: low 10 and high 20 take in 10 but not 20. Devices are
  // counted once however often they submitted.
  return Count(
      "SELECT COUNT(DISTINCT device_id) FROM submissions"
      " WHERE item_currency = $1 AND item_value >= $2 AND item_value < $3 AND created >= $4 AND created < $5",
      {currency, low, high, from, to});
}

ConsoleStore::AddResult ConsoleStore::AddOperator(const OperatorAccount& account, const AuditEntry& audit) {
  // Set inside the transaction and read after it, because a taken name and a failed query both
  // make the lambda return false.
  bool exists = false;
  bool added = _link->Transaction([&](SqlLink& within) {
    auto found = within.Query("SELECT COUNT(*) FROM operators WHERE name = $1", {account.name});
    if (!found || found->rows.empty()) return false;
    exists = found->Int(0, 0) > 0;
    if (exists) return false;
    auto insert = within.Query(
        "INSERT INTO operators (name, role, password_hash, created) VALUES ($1, $2, $3, $4)",
        {account.name, std::string(OperatorRoleName(account.role)), account.passwordHash,
         account.createdSeconds});
    // The audit entry is part of the success condition: without it the operator is not reported as
    // added.
    return insert && insert->changed == 1 && InsertAudit(within, audit);
  });
  if (added) return AddResult::Added;
  return exists ? AddResult::Exists : AddResult::Failed;
}

std::optional<OperatorAccount> ConsoleStore::FindOperator(const std::string& name) {
  auto rows = _link->Query("SELECT name, role, password_hash, created FROM operators WHERE name = $1",
                           {name});
  // An unknown name and a failed query both give nullopt, so a caller cannot tell them apart.
  if (!rows || rows->rows.empty()) return std::nullopt;
  return OperatorAccount{rows->Text(0, 0),
                         ParseOperatorRole(rows->Text(0, 1)).value_or(OperatorRole::Reviewer),
                         rows->Text(0, 2), rows->Int(0, 3)};
}

// The password hash is neither selected nor returned; the field stays empty. Use FindOperator
// where the hash is needed.
std::optional<std::vector<OperatorAccount>> ConsoleStore::Operators() {
  auto rows = _link->Query("SELECT name, role, created FROM operators ORDER BY name");
  if (!rows) return std::nullopt;
  std::vector<OperatorAccount> accounts;
  for (size_t r = 0; r < rows->rows.size(); ++r)
    accounts.push_back({rows->Text(r, 0),
                        ParseOperatorRole(rows->Text(r, 1)).value_or(OperatorRole::Reviewer), "",
                        rows->Int(r, 2)});
  return accounts;
}

bool ConsoleStore::CreateSession(const std::string& tokenHash, const ConsoleSession& session, int64_t now) {
  // Sessions long over are cleared as new ones begin.
  _link->Query("DELETE FROM console_sessions WHERE expires < $1", {now});
  // $4 is used twice, so a new session starts with last_seen equal to created. The result of the
  // clearing above is ignored: its failure does not stop the sign-in.
  auto insert = _link->Query(
      "INSERT INTO console_sessions (token_hash, operator, csrf, created, last_seen, expires)"
      " VALUES ($1, $2, $3, $4, $4, $5)",
      {tokenHash, session.operatorName, session.csrf, now, session.expires});
  return insert && insert->changed == 1;
}

std::optional<ConsoleSession> ConsoleStore::FindSession(const std::string& tokenHash, int64_t now) {
  // The role is read at each request: an operator removed or changed loses the old rights at once.
  auto rows = _link->Query(
      "SELECT s.operator, o.role, s.csrf, s.last_seen, s.expires FROM console_sessions s"
      " JOIN operators o ON o.name = s.operator WHERE s.token_hash = $1 AND s.expires > $2",
      {tokenHash, now});
  // An unknown token, a session at or past its expiry, a removed operator and a failed query all
  // end here as no session.
  if (!rows || rows->rows.empty()) return std::nullopt;
  return ConsoleSession{rows->Text(0, 0),
                        ParseOperatorRole(rows->Text(0, 1)).value_or(OperatorRole::Reviewer),
                        rows->Text(0, 2), rows->Int(0, 3), rows->Int(0, 4)};
}

// Moves last_seen only; the expiry set at creation stays. True means the statement ran, even if no
// session matched.
bool ConsoleStore::TouchSession(const std::string& tokenHash, int64_t now) {
  return _link->Query("UPDATE console_sessions SET last_seen = $2 WHERE token_hash = $1", {tokenHash, now})
      .has_value();
}

// Deleting a session that is already gone also succeeds, so signing out twice does no harm.
bool ConsoleStore::DeleteSession(const std::string& tokenHash) {
  return _link->Query("DELETE FROM console_sessions WHERE token_hash = $1", {tokenHash}).has_value();
}

std::optional<ConsoleStore::Attempt> ConsoleStore::RecordAttempt(const std::string& operatorName,
                                                                 const std::string& address, int64_t now,
                                                                 int64_t since) {
  // The attempt is stored as failed before its outcome is known, and MarkSucceeded takes that back
  // later. Both counts therefore include the attempt itself: three earlier failures under a name
  // give 4. Writing the lock rows first makes attempts that share a name or an address take turns,
  // so that each counts the ones before it.
  Attempt attempt;
  bool done = _link->Transaction([&](SqlLink& within) {
    // Name first, then address, in every attempt: two attempts never wait on each other in a circle.
    for (const std::string& key : {"name:" + operatorName, "address:" + address})
      if (!within.Query(
              "INSERT INTO login_locks (key) VALUES ($1) ON CONFLICT (key) DO UPDATE SET key = EXCLUDED.key",
              {key}))
        return false;
    auto inserted = within.Query(
        "INSERT INTO login_attempts (at, operator, address, failed) VALUES ($1, $2, $3, 1) RETURNING id",
        {now, operatorName, address});
    if (!inserted || inserted->rows.empty()) return false;
    attempt.id = inserted->Int(0, 0);
    // `since` is included, and rows already marked as succeeded drop out of both counts.
    auto byName = within.Query(
        "SELECT COUNT(*) FROM login_attempts WHERE operator = $1 AND at >= $2 AND failed = 1",
        {operatorName, since});
    auto byAddress = within.Query(
        "SELECT COUNT(*) FROM login_attempts WHERE address = $1 AND at >= $2 AND failed = 1",
        {address, since});
    if (!byName || !byAddress || byName->rows.empty() || byAddress->rows.empty()) return false;
    attempt.failuresByName = byName->Int(0, 0);
    attempt.failuresByAddress = byAddress->Int(0, 0);
    return true;
  });
  if (!done) return std::nullopt;
  return attempt;
}

// Clears this attempt and every earlier failure under the same name, whatever address it came
// from, so those addresses' counts fall too. Failures under other names from the same address
// remain.
bool ConsoleStore::MarkSucceeded(int64_t attemptId, const std::string& operatorName) {
  return _link->Transaction([&](SqlLink& within) {
    return within.Query("UPDATE login_attempts SET failed = 0 WHERE id = $1", {attemptId}) &&
           within.Query("UPDATE login_attempts SET failed = 0 WHERE operator = $1 AND failed = 1",
                        {operatorName});
  });
}

// Holds only settings that have been stored; a name missing from the map has no row, and its
// default is up to the caller.
std::optional<std::map<std::string, double>> ConsoleStore::Settings() {
  auto rows = _link->Query("SELECT name, value FROM console_settings");
  if (!rows) return std::nullopt;
  std::map<std::string, double> settings;
  for (size_t r = 0; r < rows->rows.size(); ++r) settings[rows->Text(r, 0)] = rows->Real(r, 1);
  return settings;
}

// Inserts the setting or overwrites its value, so a name keeps a single row. Success needs the
// audit entry as well.
bool ConsoleStore::PutSetting(const std::string& name, double value, const AuditEntry& audit) {
  return _link->Transaction([&](SqlLink& within) {
    auto put = within.Query(
        "INSERT INTO console_settings (name, value) VALUES ($1, $2)"
        " ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value",
        {name, value});
    return put && InsertAudit(within, audit);
  });
}

// For events with no change in this store to be tied to; the entry is written on its own, outside
// the transactions above.
bool ConsoleStore::Audit(const AuditEntry& entry) { return InsertAudit(*_link, entry); }

std::optional<std::vector<AuditLine>> ConsoleStore::AuditPage(int64_t beforeId, int limit) {
  Conditions where;
  // Pass 0 for the newest page, then the id of the last line shown: after 41 come 40 and below.
  // Entries added meanwhile get no place in later pages, as those hold only smaller ids.
  if (beforeId > 0) where.Add("id < ?", {beforeId});
  std::string sql = "SELECT id, at, operator, action, review_id, detail, address FROM audit " +
                    where.Where() + " ORDER BY id DESC LIMIT " +
                    where.Placeholder(static_cast<int64_t>(limit));
  auto rows = _link->Query(sql, where.Params());
  if (!rows) return std::nullopt;
  std::vector<AuditLine> lines;
  // The id stands outside the nested entry, whose values follow the SELECT's column order; change
  // the two together.
  for (size_t r = 0; r < rows->rows.size(); ++r)
    lines.push_back({rows->Int(r, 0),
                     {rows->Int(r, 1), rows->Text(r, 2), rows->Text(r, 3), rows->Text(r, 4), rows->Text(r, 5),
                      rows->Text(r, 6)}});
  return lines;
}

}  // namespace redeemserver
