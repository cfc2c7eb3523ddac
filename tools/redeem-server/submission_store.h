#pragma once
// Where the server keeps its submissions, the operator's decisions, the audit trail and the
// configuration document: an SQLite file (one machine) or a PostgreSQL database (any number of
// server instances). The per-device limit and the one-row-per-review-id rule live in the database,
// so they hold across processes. Every statement is prepared; no outside value is ever SQL text.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store_timeouts.h"
#include "submission.h"

namespace redeemserver {

class SubmissionStore {
 public:
  enum class Access { ReadWrite, ReadOnly };
  using Clock = std::chrono::steady_clock;
  // Busy: nothing was stored because the store could not take it in time (no free connection, a
  // lock or statement time-out, or the request's deadline passed before the commit).
  // Repeated: the device's very same submission is stored already; nothing new was stored.
  enum class InsertResult { Stored, Repeated, LimitReached, DuplicateReview, Busy, Failed };
  enum class DecideResult { Done, NotFound, NotPending, Failed };

  virtual ~SubmissionStore() = default;

  // `target` is a postgresql:// (or postgres://) URL, else an SQLite file (":memory:" for one that
  // lives with the process). ReadWrite brings the schema up to date; ReadOnly opens a store a server
  // prepared (for checking its record from outside). Throws std::runtime_error, without the
  // password, when the store cannot be opened. `connections`: PostgreSQL connections shared by the
  // callers' threads (SQLite has one).
  static std::unique_ptr<SubmissionStore> Open(const std::string& target, Access access = Access::ReadWrite,
                                               int connections = 8, StoreTimeouts timeouts = {});
  static bool IsPostgres(const std::string& target);
  // The target with a password (URL user info or password=…) shown as "***", for messages.
  static std::string Redacted(const std::string& target);

  // Stores the submission when its device has fewer than `perDevice` rows. The count and the insert
  // are one transaction that holds the device's lock, so the limit holds for any number of threads
  // and processes. A review id that is taken already is refused (DuplicateReview). Nothing is
  // committed after `commitBy`: a client told its submission failed never finds it stored.
  // A client that got no answer sends the very same submission again: when the device has a row
  // with the same fields already, nothing is stored (Repeated, whatever the limit) and `stored`, when
  // given, gets that row's review id and time.
  InsertResult InsertWithinLimit(const Submission& submission, int perDevice,
                                 Clock::time_point commitBy = Clock::time_point::max(),
                                 Submission* stored = nullptr) {
    return Insert(submission, perDevice, commitBy, stored);
  }
  // -1 when the store cannot answer.
  virtual int CountForDevice(const std::string& deviceId) = 0;
  virtual int Count() = 0;
  // The device's review ids in the order they were stored; none when the store cannot answer.
  virtual std::optional<std::vector<std::string>> ReviewIdsForDevice(const std::string& deviceId) = 0;
  // The highest migration applied.
  virtual int SchemaVersion() = 0;
  // True when a submission could be written now: a probe row is stored and taken back in one
  // committed transaction (tables, rights and free space), within the store's time-outs.
  virtual bool CanWrite() = 0;

  // The operator's side. Lists are oldest first; `status` none lists every submission.
  virtual std::optional<std::vector<Submission>> List(std::optional<SubmissionStatus> status, int limit) = 0;
  // Pending → paid or refused, with the audit line in the same transaction.
  virtual DecideResult Decide(const std::string& reviewId, SubmissionStatus status, const std::string& reason,
                              const AuditEntry& audit) = 0;
  // Submissions marked paid in [fromSeconds, toSeconds), in the order they were marked.
  virtual std::optional<std::vector<Submission>> PaidBetween(int64_t fromSeconds, int64_t toSeconds) = 0;
  virtual bool Audit(const AuditEntry& entry) = 0;
  // The newest `limit` lines, oldest first.
  virtual std::optional<std::vector<AuditEntry>> AuditLog(int limit) = 0;
  // The configuration document kept in the database (served with --config-db).
  virtual bool PutDocument(const std::string& text, const AuditEntry& audit) = 0;
  virtual std::optional<std::string> Document() = 0;

 protected:
  virtual InsertResult Insert(const Submission& submission, int perDevice, Clock::time_point commitBy,
                              Submission* stored) = 0;
};

}  // namespace redeemserver
