#pragma once
// A fixed set of PostgreSQL connections shared by the request threads, and the one way statements
// run on them: with parameters, never with values in the SQL text.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace redeemserver {

class PostgresPool {
 public:
  // The rows of one statement (text values); `ok` false when it failed, with the SQLSTATE.
  struct Result {
    bool ok = false;
    std::string state;
    int changed = 0;  // rows an INSERT/UPDATE touched
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::string Text(size_t row, size_t column) const { return rows.at(row).at(column).value_or(""); }
  };

  // A connection held for the length of a transaction.
  class Lease {
   public:
    Lease(PostgresPool& pool, pg_conn* connection) : _pool(pool), _connection(connection) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    // Parameters go as text; a NUL inside one would cut it short, so such a statement is refused.
    Result Run(const char* sql, const std::vector<std::string>& params = {});
    // BEGIN … COMMIT around `body` (which returns false to roll back); false when it did not commit.
    template <typename Body>
    bool Transaction(Body body) {
      if (!Run("BEGIN").ok) return false;
      if (body() && Run("COMMIT").ok) return true;
      Run("ROLLBACK");
      return false;
    }

   private:
    PostgresPool& _pool;
    pg_conn* _connection;
  };

  // Opens `size` connections to `url`; throws std::runtime_error (without the password) when the
  // database cannot be reached.
  PostgresPool(const std::string& url, int size);
  ~PostgresPool();
  PostgresPool(const PostgresPool&) = delete;
  PostgresPool& operator=(const PostgresPool&) = delete;

  // Waits for a free connection; a broken one is reconnected first.
  Lease Acquire();

 private:
  void Release(pg_conn* connection);

  std::string _redacted;
  std::mutex _mutex;
  std::condition_variable _free;
  std::vector<pg_conn*> _all;
  std::vector<pg_conn*> _idle;
};

}  // namespace redeemserver
