/*
 * Runs one operator command at a time against the submission store and turns its outcome into text
 * and an exit code. Each command checks its arguments before it touches the store and ends early
 * through Fail, which prints the reason and yields 1. List, Export and ShowAudit write their audit
 * line themselves and give nothing out when that fails; Mark, PutConfig and AddOperator hand the
 * audit entry to the store together with the change. Client text passes through Shown on its way
 * to the terminal, while the payout rows go to the CSV writer as stored.
 */
#include "admin_command.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "console_store.h"
#include "csv_writer.h"
#include "password_hash.h"
#include "password_prompt.h"
#include "platform/core/decimal_text.h"
#include "private_output.h"
#include "submission_store.h"

namespace redeemserver {
namespace {

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The shortest text that reads back as the same number, for the payout file.
std::string Exact(double value) { return platform::DecimalText::Shortest(value); }

}  // namespace

AdminCommand::AdminCommand(SubmissionStore& store, std::string operatorName, std::ostream& out,
                           std::ostream& err, std::string address)
    : _store(store), _operator(std::move(operatorName)), _address(std::move(address)), _out(out), _err(err) {}

std::string AdminCommand::UtcTime(int64_t seconds) {
  if (seconds <= 0) return "-";
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // gmtime_r fills the caller's own tm; gmtime would share one static buffer between the threads
  // that export from the console.
  gmtime_r(&t, &tm);
  std::ostringstream text;
  text << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
  return text.str();
}

// For reading only: 0.004 comes out as 0.00, which is why the payout file uses Exact instead.
std::string AdminCommand::Money(double value) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << value;
  return text.str();
}

std::string AdminCommand::MaskAccount(const std::string& account) {
  auto at = account.find('@');
  if (at != std::string::npos && at > 0)
    return account.substr(0, std::min<size_t>(at, 2)) + "***" + account.substr(at);
  // With two characters kept at each end, a text of five would hide just one, so anything under
  // six is hidden whole.
  if (account.size() < 6) return account.empty() ? "" : "***";
  return account.substr(0, 2) + "***" + account.substr(account.size() - 2);
}

std::optional<int64_t> AdminCommand::DayStart(const std::string& day) {
  std::tm tm{};
  std::istringstream in(day);
  in >> std::get_time(&tm, "%Y-%m-%d");
  // The length test turns away short forms that get_time accepts, such as 2026-2-3, and the peek
  // turns away trailing text.
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || day.size() != 10) return std::nullopt;
  // timegm rewrites its argument into a real date, 30 February 2026 becoming 2 March, so the
  // parsed values are kept aside to compare with.
  std::tm check = tm;
  int64_t start = timegm(&tm);
  // 2026-02-30 parses; it is not a day.
  if (tm.tm_mday != check.tm_mday || tm.tm_mon != check.tm_mon) return std::nullopt;
  return start;
}

std::string AdminCommand::Shown(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (unsigned char c : text) {
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. A newline becomes \x0a
    // and a backslash \x5c, so an escape in the output cannot be confused with one a client typed.
    if (c >= 0x20 && c != 0x7f && c != '\\') {
      shown += static_cast<char>(c);
      continue;
    }
    shown += "\\x";
    shown += hex[c >> 4];
    shown += hex[c & 0xf];
  }
  return shown;
}

// Returns 1 so that a command can report and leave in one statement, as in return Fail(...).
int AdminCommand::Fail(const std::string& message) {
  _err << "redeem-server admin: " << Shown(message) << "\n";
  return 1;
}

// Reports its own failure, so callers just return 1 without a second message.
bool AdminCommand::Audit(const std::string& action, const std::string& reviewId, const std::string& detail) {
  if (_store.Audit({NowSeconds(), _operator, action, reviewId, detail, _address})) return true;
  Fail("cannot write the audit trail");
  return false;
}

int AdminCommand::List(const std::string& status, int limit) {
  // Stays empty for "all", which asks the store for submissions of every status.
  std::optional<SubmissionStatus> only;
  if (status != "all") {
    only = ParseSubmissionStatus(status);
    if (!only) return Fail("unknown status " + status + "; use pending, paid, refused or all");
  }
  if (limit < 1) return Fail("the limit must be at least 1");
  // Written before the store is read: a list that cannot be recorded is not shown.
  if (!Audit("list", "", "status " + status)) return 1;
  auto rows = _store.List(only, limit);
  if (!rows) return Fail("cannot read the submissions");
  _out << std::left << std::setw(20) << "review id" << std::setw(21) << "created (UTC)" << std::setw(9)
       << "status" << std::setw(10) << "currency" << std::setw(10) << "value" << std::setw(24) << "account"
       << std::setw(24) << "email"
       << "device\n";
  for (const Submission& s : *rows)
    _out << std::setw(20) << Shown(s.reviewId) << std::setw(21) << UtcTime(s.createdSeconds) << std::setw(9)
         << SubmissionStatusName(s.status) << std::setw(10) << Shown(s.itemCurrency) << std::setw(10)
         << Money(s.itemValue) << std::setw(24) << Shown(MaskAccount(s.account)) << std::setw(24)
         << Shown(MaskAccount(s.email)) << Shown(s.deviceId) << "\n";
  _out << rows->size() << " submission(s)\n";
  return 0;
}

int AdminCommand::Mark(const std::string& reviewId, const std::string& status, const std::string& reason) {
  auto decided = ParseSubmissionStatus(status);
  // Pending parses as a status but is no decision, so it is turned away along with unknown words.
  if (!decided || *decided == SubmissionStatus::Pending) return Fail("mark a submission paid or refused");
  if (*decided == SubmissionStatus::Refused && reason.empty()) return Fail("a refusal needs a reason");
  AuditEntry audit{NowSeconds(), _operator, std::string("mark-") + status, reviewId, reason, _address};
  // The audit entry travels with the decision, so no separate Audit call follows. Only Done
  // reaches the success message below; the other results each leave with their own reason.
  switch (_store.Decide(reviewId, *decided, reason, audit)) {
    case SubmissionStore::DecideResult::Done: break;
    case SubmissionStore::DecideResult::NotFound: return Fail("no submission " + reviewId);
    case SubmissionStore::DecideResult::NotPending: return Fail(reviewId + " is decided already");
    case SubmissionStore::DecideResult::Failed: return Fail("cannot mark " + reviewId);
  }
  _out << Shown(reviewId) << " marked " << status << "\n";
  return 0;
}

int AdminCommand::Export(const std::string& day, std::ostream& csv) {
  auto start = DayStart(day);
  if (!start) return Fail("the day must be YYYY-MM-DD, got " + day);
  // UTC days have no clock changes, so the end is always 86400 seconds after the start.
  auto rows = _store.PaidBetween(*start, *start + int64_t{24} * 3600);
  if (!rows) return Fail("cannot read the payouts");
  // Comes after the read because the line carries the number of payouts, and before the first row
  // because accounts must not leave without a record.
  if (!Audit("export", "", day + ": " + std::to_string(rows->size()) + " payout(s)")) return 1;
  CsvWriter writer(csv);
  writer.Row({"review_id", "paid_utc", "paid_by", "currency", "item", "value", "account", "email",
              "device_id", "created_utc", "note"});
  for (const Submission& s : *rows)
    writer.Row({s.reviewId, UtcTime(s.decidedSeconds), s.decidedBy, s.itemCurrency, s.itemName,
                Exact(s.itemValue), s.account, s.email, s.deviceId, UtcTime(s.createdSeconds), s.reason});
  // Buffered output can fail as late as the flush, so the stream is tested only after it.
  csv.flush();
  if (!csv) return Fail("cannot write the export");
  // The count goes to the error stream so that it cannot end up inside the CSV when that is
  // written to the terminal's output.
  _err << rows->size() << " payout(s) on " << day << "\n";
  return 0;
}

int AdminCommand::PutConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  // Parsing with exceptions off yields a discarded value for bad JSON, which the next test
  // catches. The parsed form serves only as a check: what gets stored is the file's own text.
  auto document = nlohmann::json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("isSuccess"))
    return Fail(path + " is not a JSON object with isSuccess");
  AuditEntry audit{
      NowSeconds(), _operator, "put-config", "", path + " (" + std::to_string(text.str().size()) + " bytes)",
      _address};
  if (!_store.PutDocument(text.str(), audit)) return Fail("cannot store the configuration document");
  _out << "configuration document stored; instances started with --config-db serve it after a restart\n";
  return 0;
}

int AdminCommand::ExportToFile(const std::string& day, const std::string& path) {
  // The export is built in memory first, so a bad day, a failed read or a failed audit line leaves
  // the file at path untouched.
  std::ostringstream csv;
  if (int failed = Export(day, csv)) return failed;
  std::string error;
  return PrivateOutput::Write(path, csv.str(), &error) ? 0 : Fail(error);
}

int AdminCommand::ShowAudit(int limit) {
  if (limit < 1) return Fail("the limit must be at least 1");
  // Recorded before the trail is read, so looking at the trail leaves a line of its own.
  if (!Audit("audit", "", "")) return 1;
  auto lines = _store.AuditLog(limit);
  if (!lines) return Fail("cannot read the audit trail");
  for (const AuditEntry& e : *lines)
    _out << UtcTime(e.atSeconds) << "  " << Shown(e.operatorName) << "  " << Shown(e.action)
         << (e.reviewId.empty() ? "" : "  " + Shown(e.reviewId))
         << (e.detail.empty() ? "" : "  " + Shown(e.detail)) << "\n";
  return 0;
}

int AdminCommand::AddOperator(ConsoleStore& console, const std::string& name, const std::string& role,
                              std::istream& in, int log2Cost) {
  // Name and role are checked before the prompts, so nobody types a password twice for a request
  // that must fail.
  if (!IsOperatorName(name)) return Fail("an operator's name takes 1 to 64 letters, digits and . _ @ -");
  auto parsed = ParseOperatorRole(role);
  if (!parsed) return Fail("the role is reviewer or admin");
  // The prompts are given the error stream, which keeps them out of the command's results.
  auto password = PasswordPrompt::Read("Password for " + name + ": ", in, _err);
  auto again = password ? PasswordPrompt::Read("Again: ", in, _err) : std::nullopt;
  if (!password || !again) return Fail("no password given");
  if (*password != *again) return Fail("the two passwords differ");
  if (std::string weakness = PasswordHash::Weakness(*password); !weakness.empty()) return Fail(weakness);
  auto hash = PasswordHash::Make(*password, log2Cost);
  if (!hash) return Fail("cannot hash the password");
  AuditEntry audit{NowSeconds(), _operator, "add-operator", "", name + " as " + role, _address};
  // The account's creation time is the audit entry's time, so the two records agree to the second.
  switch (console.AddOperator({name, *parsed, *hash, audit.atSeconds}, audit)) {
    case ConsoleStore::AddResult::Added: break;
    case ConsoleStore::AddResult::Exists: return Fail("there is an operator " + name + " already");
    case ConsoleStore::AddResult::Failed: return Fail("cannot store the operator");
  }
  _out << "operator " << name << " added as " << role << "\n";
  return 0;
}

}  // namespace redeemserver
