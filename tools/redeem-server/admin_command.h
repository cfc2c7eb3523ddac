#pragma once
// The operator's commands on a store (redeem-server admin …): list submissions with masked
// accounts, mark one paid or refused, export a day's payouts as CSV, keep the configuration document
// in the database, show the audit trail. Each command is written to the audit trail with its time
// and operator. Results go to `out`, failures to `err`; each returns the process exit code.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace redeemserver {

class ConsoleStore;
class SubmissionStore;

class AdminCommand {
 public:
  // `address`: where the operator acts from, for the audit trail.
  AdminCommand(SubmissionStore& store, std::string operatorName, std::ostream& out, std::ostream& err,
               std::string address = "terminal");

  // `status`: pending, paid, refused or all.
  int List(const std::string& status, int limit);
  // `status`: paid or refused (a refusal needs a reason).
  int Mark(const std::string& reviewId, const std::string& status, const std::string& reason);
  // The submissions marked paid on `day` (YYYY-MM-DD, UTC), with their full accounts, to `csv`.
  int Export(const std::string& day, std::ostream& csv);
  // The same export into the file at `path`, readable by its owner only.
  int ExportToFile(const std::string& day, const std::string& path);
  int PutConfig(const std::string& path);
  int ShowAudit(int limit);
  // A console operator (`role`: reviewer or admin) whose password is read twice from `in` (the
  // terminal, echo off); `log2Cost`: the password hash's cost.
  int AddOperator(ConsoleStore& console, const std::string& name, const std::string& role, std::istream& in,
                  int log2Cost);

  // "jo***@example.com" for an address, "pp***56" for anything else, "***" when short.
  static std::string MaskAccount(const std::string& account);
  // The first second of a UTC day given as YYYY-MM-DD; none when it is not a date.
  static std::optional<int64_t> DayStart(const std::string& day);
  // "2026-01-31 12:00:00" (UTC); "-" for none.
  static std::string UtcTime(int64_t seconds);
  // Two decimals.
  static std::string Money(double value);
  // `text` safe for a terminal: control characters and the backslash as \xNN, so client text
  // can neither move the cursor nor forge a line.
  static std::string Shown(const std::string& text);

 private:
  int Fail(const std::string& message);
  bool Audit(const std::string& action, const std::string& reviewId, const std::string& detail);

  SubmissionStore& _store;
  std::string _operator;
  std::string _address;
  std::ostream& _out;
  std::ostream& _err;
};

}  // namespace redeemserver
