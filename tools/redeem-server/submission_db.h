#pragma once
// The reference server's record of submissions, in SQLite. Every statement is prepared; no value
// from a request is ever part of SQL text.
#include <cstdint>
#include <mutex>
#include <string>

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
  // ":memory:" for a database that lives with the process. Throws std::runtime_error when the file
  // cannot be opened (the server refuses to start).
  explicit SubmissionDb(const std::string& path);
  ~SubmissionDb();
  SubmissionDb(const SubmissionDb&) = delete;
  SubmissionDb& operator=(const SubmissionDb&) = delete;

  bool Insert(const Submission& submission);
  int CountForDevice(const std::string& deviceId);
  int Count();

 private:
  std::mutex _mutex;
  sqlite3* _db = nullptr;
};

}  // namespace redeemserver
