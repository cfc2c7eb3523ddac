/*
 * Picks the store behind a link from its target and converts text cells to numbers.
 */
#include "sql_link.h"

#include <cstdlib>

#include "postgres_link.h"
#include "sqlite_link.h"
#include "submission_store.h"

namespace redeemserver {

int64_t SqlRows::Int(size_t row, size_t column) const {
  // A NULL or non-numeric cell gives 0.
  return std::strtoll(Text(row, column).c_str(), nullptr, 10);
}

double SqlRows::Real(size_t row, size_t column) const {
  return std::strtod(Text(row, column).c_str(), nullptr);
}

std::unique_ptr<SqlLink> SqlLink::Open(const std::string& target, int connections) {
  // The connection count matters to PostgreSQL alone; the SQLite link isn't given it.
  if (SubmissionStore::IsPostgres(target)) return std::make_unique<PostgresLink>(target, connections);
  return std::make_unique<SqliteLink>(target);
}

}  // namespace redeemserver
