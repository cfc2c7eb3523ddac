#pragma once
// The submissions in a PostgreSQL database, shared by any number of server instances. The limit
// per device takes a row lock on the device, so instances never count past each other.
#include <memory>

#include "submission_store.h"

namespace redeemserver {

class PostgresPool;

class PostgresStore : public SubmissionStore {
 public:
  // `connections`: the pool the request threads share. A read-write store keeps one more connection
  // of its own for the readiness probe, so the probe never queues behind submissions.
  PostgresStore(const std::string& url, Access access, int connections, StoreTimeouts timeouts);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  int CountForDevice(const std::string& deviceId) override;
  int Count() override;
  std::optional<std::vector<std::string>> ReviewIdsForDevice(const std::string& deviceId) override;
  int SchemaVersion() override;
  bool CanWrite() override;
  std::optional<std::vector<Submission>> List(std::optional<SubmissionStatus> status, int limit) override;
  DecideResult Decide(const std::string& reviewId, SubmissionStatus status, const std::string& reason,
                      const AuditEntry& audit) override;
  std::optional<std::vector<Submission>> PaidBetween(int64_t fromSeconds, int64_t toSeconds) override;
  bool Audit(const AuditEntry& entry) override;
  std::optional<std::vector<AuditEntry>> AuditLog(int limit) override;
  bool PutDocument(const std::string& text, const AuditEntry& audit) override;
  std::optional<std::string> Document() override;

 protected:
  InsertResult Insert(const Submission& submission, int perDevice, Clock::time_point commitBy,
                      Submission* stored) override;

 private:
  std::unique_ptr<PostgresPool> _pool;
  std::unique_ptr<PostgresPool> _probe;
};

}  // namespace redeemserver
