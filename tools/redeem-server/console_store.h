#pragma once
// What the operators' console reads and writes beside the submission path: the queue with its
// filters and keyset paging, a submission's neighbours, the counts behind the fraud signals,
// operator accounts, sessions, sign-in attempts, the signals' thresholds and the audit trail's
// pages. The same statements run on SQLite and PostgreSQL; outside values are only parameters.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sql_link.h"
#include "submission.h"

namespace redeemserver {

struct StoredSubmission {
  int64_t id = 0;  // the row's number: the queue's tie-break and page mark
  Submission submission;
};

struct QueueFilter {
  enum class Order { Newest, Largest };
  SubmissionStatus status = SubmissionStatus::Pending;
  Order order = Order::Newest;
  std::string currency, item, device, account;    // exact; empty: any
  std::optional<double> minValue, maxValue;       // item value, inclusive
  std::optional<int64_t> fromSeconds, toSeconds;  // created in [from, to)
};

// Where a page ends: the last row's sort key (created, or item value) and its id.
struct QueueCursor {
  double key = 0;
  int64_t id = 0;
};

struct QueuePage {
  std::vector<StoredSubmission> rows;
  std::optional<QueueCursor> next;  // none on the last page
};

enum class OperatorRole { Reviewer, Admin };
const char* OperatorRoleName(OperatorRole role);
std::optional<OperatorRole> ParseOperatorRole(const std::string& name);
// 1 to 64 of letters, digits and . _ @ -: names show in pages and in the audit trail as they are.
bool IsOperatorName(const std::string& name);

struct OperatorAccount {
  std::string name;
  OperatorRole role = OperatorRole::Reviewer;
  std::string passwordHash;
  int64_t createdSeconds = 0;
};

struct ConsoleSession {
  std::string operatorName;
  OperatorRole role = OperatorRole::Reviewer;
  std::string csrf;
  int64_t lastSeen = 0;
  int64_t expires = 0;
};

struct AuditLine {
  int64_t id = 0;
  AuditEntry entry;
};

class ConsoleStore {
 public:
  enum class AddResult { Added, Exists, Failed };

  explicit ConsoleStore(std::unique_ptr<SqlLink> link) : _link(std::move(link)) {}

  std::optional<QueuePage> Queue(const QueueFilter& filter, const std::optional<QueueCursor>& after,
                                 int limit);
  // The submission of a review id: one row, none when there is no such id; nullopt on failure.
  std::optional<std::vector<StoredSubmission>> Find(const std::string& reviewId);
  std::optional<std::vector<StoredSubmission>> DeviceSubmissions(const std::string& deviceId, int limit);
  // Submissions paying out to the same account (the account, else the email) from other devices.
  std::optional<std::vector<StoredSubmission>> SameAccountElsewhere(const Submission& s, int limit);

  // The counts behind the signals; -1 when the store cannot answer.
  int64_t AccountDevices(const Submission& s);
  double DeviceDayTotal(const Submission& s, int64_t dayStart);
  int64_t DeviceSubmissionsBetween(const std::string& deviceId, int64_t from, int64_t to);
  int64_t IdenticalBetween(const StoredSubmission& row, int64_t from, int64_t to);
  int64_t DevicesWithValueBetween(const std::string& currency, double low, double high, int64_t from,
                                  int64_t to);

  AddResult AddOperator(const OperatorAccount& account, const AuditEntry& audit);
  std::optional<OperatorAccount> FindOperator(const std::string& name);
  std::optional<std::vector<OperatorAccount>> Operators();

  bool CreateSession(const std::string& tokenHash, const ConsoleSession& session, int64_t now);
  std::optional<ConsoleSession> FindSession(const std::string& tokenHash, int64_t now);
  bool TouchSession(const std::string& tokenHash, int64_t now);
  bool DeleteSession(const std::string& tokenHash);

  struct Attempt {
    int64_t id = 0;
    int64_t failuresByName = 0;  // since the window began, this attempt included
    int64_t failuresByAddress = 0;
  };
  // Records a sign-in attempt, counted as failed until MarkSucceeded, and counts the failures since
  // `since`, in one transaction that holds the name's and the address's lock: attempts at once are
  // counted one after the other, so none slips under the limit. None on failure.
  std::optional<Attempt> RecordAttempt(const std::string& operatorName, const std::string& address,
                                       int64_t now, int64_t since);
  // The attempt succeeded: the name's earlier failures are forgotten.
  bool MarkSucceeded(int64_t attemptId, const std::string& operatorName);

  std::optional<std::map<std::string, double>> Settings();
  bool PutSetting(const std::string& name, double value, const AuditEntry& audit);

  bool Audit(const AuditEntry& entry);
  // Newest first, below `beforeId` (0: from the newest).
  std::optional<std::vector<AuditLine>> AuditPage(int64_t beforeId, int limit);

 private:
  // The submissions of kColumns followed by `rest` (a WHERE clause, an order, a limit).
  std::optional<std::vector<StoredSubmission>> Submissions(const std::string& rest,
                                                           const std::vector<SqlValue>& params);
  int64_t Count(const std::string& sql, const std::vector<SqlValue>& params);

  std::unique_ptr<SqlLink> _link;
};

}  // namespace redeemserver
