#pragma once
// One way to run the console's statements on either store: SQL written once with $1, $2, …
// placeholders and typed parameters, rows answered as text. Outside values only ever travel as
// parameters.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace redeemserver {

using SqlValue = std::variant<std::string, int64_t, double>;

struct SqlRows {
  std::vector<std::vector<std::optional<std::string>>> rows;
  int changed = 0;  // rows an INSERT/UPDATE/DELETE touched
  std::string Text(size_t row, size_t column) const { return rows.at(row).at(column).value_or(""); }
  int64_t Int(size_t row, size_t column) const;
  double Real(size_t row, size_t column) const;
};

class SqlLink {
 public:
  virtual ~SqlLink() = default;

  // An SQLite file or a postgresql:// URL the server's store prepared; throws std::runtime_error
  // (without the password) when it cannot be opened.
  static std::unique_ptr<SqlLink> Open(const std::string& target, int connections);

  // None when the statement failed (logged).
  virtual std::optional<SqlRows> Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // `body` runs its statements inside one write transaction on one connection; false to roll back.
  // False when it did not commit.
  virtual bool Transaction(const std::function<bool(SqlLink& within)>& body) = 0;
};

}  // namespace redeemserver
