#pragma once
// A test's own connection to a database of the throw-away cluster, for what an outside party does
// to it: hold a lock, revoke a right, end the server's backends.
#include <string>

struct pg_conn;

namespace servertest {

class PgSession {
 public:
  explicit PgSession(const std::string& url);
  ~PgSession();
  PgSession(const PgSession&) = delete;
  PgSession& operator=(const PgSession&) = delete;

  // Runs `sql` (the test's own text); false, with the error logged to the test, when it failed.
  bool Exec(const std::string& sql);

 private:
  pg_conn* _connection;
};

}  // namespace servertest
