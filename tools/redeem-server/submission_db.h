#pragma once
// The reference server's record of submissions, in SQLite. Every statement is prepared; no value
// from a request is ever part of SQL text.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace redeemserver {

struct Submission {
  std::string reviewId;
  std::string gameId;
  std::string deviceId;
  std::string itemName;
  std::string itemCurrency;
  double itemValue = 0;
  double amount = 0;
  std::string email;
  std::string account;
  std::string achievement;  // the achievement record as JSON text
  int64_t createdSeconds = 0;
};

class SubmissionDb {
 public:
  enum class Access { ReadWrite, ReadOnly };
  enum class InsertResult { Stored, LimitReached, Failed };

  // ":memory:" for a database that lives with the process. ReadWrite creates the file and its table;
  // ReadOnly opens an existing file (for checking a server's record from outside). Throws
  // std::runtime_error when the file cannot be opened (the server refuses to start).
  explicit SubmissionDb(const std::string& path, Access access = Access::ReadWrite);
  ~SubmissionDb();
  SubmissionDb(const SubmissionDb&) = delete;
  SubmissionDb& operator=(const SubmissionDb&) = delete;

  // Stores the submission when its device has fewer than `perDevice` rows. The count and the insert
  // are one write transaction, so the limit holds for any number of threads and of processes
  // sharing the file.
  InsertResult InsertWithinLimit(const Submission& submission, int perDevice);
  int CountForDevice(const std::string& deviceId);
  // The device's review ids in the order they were stored.
  std::vector<std::string> ReviewIdsForDevice(const std::string& deviceId);
  int Count();

 private:
  bool Exec(const char* sql);

  std::mutex _mutex;  // one transaction at a time on the shared connection
  sqlite3* _db = nullptr;
};

}  // namespace redeemserver
