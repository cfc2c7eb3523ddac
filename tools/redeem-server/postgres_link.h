#pragma once
// The console's connections to the server's PostgreSQL database (a small pool of its own).
#include <memory>

#include "sql_link.h"

namespace redeemserver {

class PostgresPool;

class PostgresLink : public SqlLink {
 public:
  PostgresLink(const std::string& url, int connections);
  ~PostgresLink() override;
  PostgresLink(const PostgresLink&) = delete;
  PostgresLink& operator=(const PostgresLink&) = delete;

  std::optional<SqlRows> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  bool Transaction(const std::function<bool(SqlLink& within)>& body) override;

 private:
  std::unique_ptr<PostgresPool> _pool;
};

}  // namespace redeemserver
