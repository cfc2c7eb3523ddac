#include "postgres_pool.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "submission_store.h"

namespace redeemserver {
namespace {

// The state of a statement that found no free connection in time (not a server SQLSTATE).
constexpr const char* kNoConnection = "pool-wait";

// libpq's messages end with a line break.
std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

PGconn* Connect(const std::string& url, const StoreTimeouts& timeouts) {
  // A statement that waits on another transaction's lock, or runs long, is cancelled well before
  // the client gives up, so it can never commit after the client was told it failed.
  const std::string options = "-c client_min_messages=warning -c lock_timeout=" +
                              std::to_string(timeouts.lockWait.count()) +
                              " -c statement_timeout=" + std::to_string(timeouts.statement.count());
  // Keywords before the URL are defaults the URL may override.
  const char* keywords[] = {"connect_timeout", "application_name", "options", "dbname", nullptr};
  const char* values[] = {"5", "redeem-server", options.c_str(), url.c_str(), nullptr};
  return PQconnectdbParams(keywords, values, 1);
}

}  // namespace

bool PostgresPool::Result::Busy() const {
  // lock_not_available, query_canceled (the statement time-out)
  return state == "55P03" || state == "57014" || state == kNoConnection;
}

PostgresPool::PostgresPool(const std::string& url, int size, StoreTimeouts timeouts)
    : _redacted(SubmissionStore::Redacted(url)), _timeouts(timeouts) {
  for (int i = 0; i < std::max(size, 1); ++i) {
    PGconn* connection = Connect(url, _timeouts);
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
      std::string error = connection ? Trimmed(PQerrorMessage(connection)) : "out of memory";
      PQfinish(connection);
      for (PGconn* open : _all) PQfinish(open);
      throw std::runtime_error("cannot connect to " + _redacted + ": " + error);
    }
    _all.push_back(connection);
  }
  _idle = _all;
}

PostgresPool::~PostgresPool() {
  for (PGconn* connection : _all) PQfinish(connection);
}

std::optional<PostgresPool::Lease> PostgresPool::Acquire() {
  std::unique_lock lock(_mutex);
  if (!_free.wait_for(lock, _timeouts.connectionWait, [this] { return !_idle.empty(); })) {
    platform::Log::Error("submissions: no database connection free within " +
                         std::to_string(_timeouts.connectionWait.count()) + " ms");
    return std::nullopt;
  }
  PGconn* connection = _idle.back();
  _idle.pop_back();
  lock.unlock();
  Lease lease(*this, connection);
  if (PQstatus(connection) != CONNECTION_OK) lease.Reconnect();
  return lease;
}

PostgresPool::Result PostgresPool::Run(const char* sql, const std::vector<std::string>& params) {
  auto lease = Acquire();
  if (lease) return lease->Run(sql, params);
  Result busy;
  busy.state = kNoConnection;
  return busy;
}

void PostgresPool::Release(PGconn* connection) {
  {
    std::lock_guard lock(_mutex);
    _idle.push_back(connection);
  }
  // One connection came back, so one waiter is enough. Notifying outside the lock lets it take the
  // mutex at once.
  _free.notify_one();
}

PostgresPool::Lease::Lease(Lease&& other) noexcept
    : _pool(other._pool), _connection(std::exchange(other._connection, nullptr)) {}

PostgresPool::Lease::~Lease() {
  if (!_connection) return;
  // A connection left inside a transaction (its COMMIT or ROLLBACK lost) is not handed on as is.
  if (PQstatus(_connection) == CONNECTION_OK && PQtransactionStatus(_connection) != PQTRANS_IDLE)
    PQreset(_connection);
  _pool->Release(_connection);
}

bool PostgresPool::Lease::Broken() const { return PQstatus(_connection) != CONNECTION_OK; }

bool PostgresPool::Lease::Reconnect() {
  platform::Log::Info("submissions: reconnecting to " + _pool->_redacted);
  PQreset(_connection);
  if (Broken()) return false;
  return !_pool->_onReconnect || _pool->_onReconnect(*this);
}

PostgresPool::Result PostgresPool::Lease::Run(const char* sql, const std::vector<std::string>& params) {
  Result result;
  std::vector<const char*> values;
  for (const std::string& param : params) {
    if (param.find('\0') != std::string::npos) {
      platform::Log::Error("submissions: a value with a NUL character cannot be stored");
      result.state = "22021";  // character not in repertoire
      return result;
    }
    // Pointers into `params`, which outlives the call below.
    values.push_back(param.c_str());
  }
  // Without parameters the simple protocol, which also runs a schema step of several statements.
  PGresult* answer = values.empty() ? PQexec(_connection, sql)
                                    : PQexecParams(_connection, sql, static_cast<int>(values.size()), nullptr,
                                                   values.data(), nullptr, nullptr, 0);
  // A null answer (out of memory, connection lost) reads as a fatal error here, and its state
  // stays empty.
  ExecStatusType status = PQresultStatus(answer);
  result.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!result.ok) {
    const char* state = answer ? PQresultErrorField(answer, PG_DIAG_SQLSTATE) : nullptr;
    result.state = state ? state : "";
    // A taken review id is an answer, not a fault.
    if (result.state != "23505")
      platform::Log::Error("submissions: statement failed: " + Trimmed(PQerrorMessage(_connection)));
  } else {
    const char* changed = PQcmdTuples(answer);
    // The count is an empty string for commands without one, such as BEGIN; that becomes 0.
    result.changed = changed && *changed ? std::atoi(changed) : 0;
    for (int row = 0; row < PQntuples(answer); ++row) {
      auto& values = result.rows.emplace_back();
      for (int column = 0; column < PQnfields(answer); ++column)
        values.push_back(PQgetisnull(answer, row, column)
                             ? std::nullopt
                             : std::optional<std::string>(
                                   std::string(PQgetvalue(answer, row, column),
                                               static_cast<size_t>(PQgetlength(answer, row, column)))));
    }
  }
  // The rows hold copies by now, so nothing in the result points into the freed answer.
  PQclear(answer);
  return result;
}

}  // namespace redeemserver
