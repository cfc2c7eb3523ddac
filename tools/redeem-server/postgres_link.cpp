/*
 * Adapts the PostgreSQL pool to SqlLink, turning typed parameters into texts and pool results into
 * SqlRows. Outside a transaction each Query runs on whichever connection the pool lends it. A
 * transaction's body gets a link bound to the leased connection and has to use that one, or its
 * statements run outside the transaction.
 */
#include "postgres_link.h"

#include "platform/core/decimal_text.h"
#include "postgres_pool.h"

namespace redeemserver {
namespace {

std::vector<std::string> TextParams(const std::vector<SqlValue>& params) {
  std::vector<std::string> texts;
  for (const SqlValue& value : params) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      texts.push_back(*text);
    } else if (const auto* number = std::get_if<int64_t>(&value)) {
      texts.push_back(std::to_string(*number));
    } else {
      texts.push_back(platform::DecimalText::Shortest(std::get<double>(value)));
    }
  }
  return texts;
}

std::optional<SqlRows> Answer(PostgresPool::Result result) {
  // The SQLSTATE is dropped here, so callers cannot tell a time-out from another error.
  if (!result.ok) return std::nullopt;
  SqlRows rows;
  rows.rows = std::move(result.rows);
  rows.changed = result.changed;
  return rows;
}

// The link handed to a transaction's body: statements on the leased connection.
class LeaseLink : public SqlLink {
 public:
  explicit LeaseLink(PostgresPool::Lease& lease) : _lease(lease) {}
  std::optional<SqlRows> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    return Answer(_lease.Run(sql.c_str(), TextParams(params)));
  }
  // Already inside a transaction: a nested body that returns false undoes nothing unless the outer
  // body returns false too.
  bool Transaction(const std::function<bool(SqlLink&)>& body) override { return body(*this); }

 private:
  PostgresPool::Lease& _lease;
};

}  // namespace

PostgresLink::PostgresLink(const std::string& url, int connections)
    : _pool(std::make_unique<PostgresPool>(url, connections, StoreTimeouts{})) {}

PostgresLink::~PostgresLink() = default;

std::optional<SqlRows> PostgresLink::Query(const std::string& sql, const std::vector<SqlValue>& params) {
  return Answer(_pool->Run(sql.c_str(), TextParams(params)));
}

bool PostgresLink::Transaction(const std::function<bool(SqlLink&)>& body) {
  auto lease = _pool->Acquire();
  if (!lease) return false;
  LeaseLink within(*lease);
  // Unknown gives false as well, so false does not prove that nothing was committed.
  return lease->Transaction([&] { return body(within); }) == PostgresPool::Outcome::Committed;
}

}  // namespace redeemserver
