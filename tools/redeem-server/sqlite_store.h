#pragma once
// The submissions in an SQLite file (WAL, full sync): the default store of a single server, and
// safe for several server processes on one machine sharing the file.
#include <mutex>

#include "submission_store.h"

struct sqlite3;

namespace redeemserver {

class SqliteStore : public SubmissionStore {
 public:
  SqliteStore(const std::string& path, Access access, StoreTimeouts timeouts = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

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
  bool Exec(const char* sql);
  void Migrate();
  bool InsertAudit(const AuditEntry& entry);

  StoreTimeouts _timeouts;
  std::timed_mutex _mutex;  // one transaction at a time on the shared connection
  sqlite3* _db = nullptr;
};

}  // namespace redeemserver
