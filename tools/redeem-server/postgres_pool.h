#pragma once
// A fixed set of PostgreSQL connections shared by the request threads, and the one way statements
// run on them: with parameters, never with values in the SQL text. Every wait is bounded: for a
// free connection, for a lock and for a statement.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store_timeouts.h"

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
    // A lock or statement time-out, or no connection free in time: worth trying again later.
    bool Busy() const;
  };

  // How a transaction ended. Lost: the connection broke before COMMIT was sent, so nothing was
  // committed; Unknown: it broke after, so the commit may have happened.
  enum class Outcome { Committed, RolledBack, Lost, Unknown };

  // A connection held for the length of a transaction.
  class Lease {
   public:
    Lease(PostgresPool& pool, pg_conn* connection) : _pool(&pool), _connection(connection) {}
    ~Lease();
    Lease(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    // Parameters go as text; a NUL inside one would cut it short, so such a statement is refused.
    Result Run(const char* sql, const std::vector<std::string>& params = {});
    // BEGIN … COMMIT around `body` (which returns false to roll back).
    template <typename Body>
    Outcome Transaction(Body body) {
      if (!Run("BEGIN").ok) return Broken() ? Outcome::Lost : Outcome::RolledBack;
      if (!body()) {
        bool lost = Broken();
        if (!lost) Run("ROLLBACK");
        return lost ? Outcome::Lost : Outcome::RolledBack;
      }
      if (Run("COMMIT").ok) return Outcome::Committed;
      return Broken() ? Outcome::Unknown : Outcome::RolledBack;
    }
    // True when the connection is gone (a terminated backend shows only once a statement fails).
    bool Broken() const;
    // A fresh connection in place of this one, with the schema set up again; false when it failed.
    bool Reconnect();

   private:
    PostgresPool* _pool;
    pg_conn* _connection;
  };

  // Opens `size` connections to `url`; throws std::runtime_error (without the password) when the
  // database cannot be reached.
  PostgresPool(const std::string& url, int size, StoreTimeouts timeouts);
  ~PostgresPool();
  PostgresPool(const PostgresPool&) = delete;
  PostgresPool& operator=(const PostgresPool&) = delete;

  // Run on every connection that was made again, before it is handed out: a database dropped and
  // created again empty gets its tables back.
  void OnReconnect(std::function<bool(Lease&)> step) { _onReconnect = std::move(step); }
  // Waits for a free connection, at most the connection wait; a broken one is reconnected first.
  std::optional<Lease> Acquire();
  // One statement on a connection of its own lease; a busy result when none was free in time.
  Result Run(const char* sql, const std::vector<std::string>& params = {});

 private:
  void Release(pg_conn* connection);

  std::string _redacted;
  StoreTimeouts _timeouts;
  std::function<bool(Lease&)> _onReconnect;
  std::mutex _mutex;
  std::condition_variable _free;
  std::vector<pg_conn*> _all;
  std::vector<pg_conn*> _idle;
};

}  // namespace redeemserver
