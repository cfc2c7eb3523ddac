#pragma once
// The console's connection to the server's SQLite file: one connection of its own beside the
// store's (the file is in WAL mode, so readers never wait for the submission path).
#include <mutex>

#include "sql_link.h"

struct sqlite3;

namespace redeemserver {

class SqliteLink : public SqlLink {
 public:
  explicit SqliteLink(const std::string& path);
  ~SqliteLink() override;
  SqliteLink(const SqliteLink&) = delete;
  SqliteLink& operator=(const SqliteLink&) = delete;

  std::optional<SqlRows> Query(const std::string& sql, const std::vector<SqlValue>& params) override;
  bool Transaction(const std::function<bool(SqlLink& within)>& body) override;

 private:
  class Within;
  std::optional<SqlRows> Run(const std::string& sql, const std::vector<SqlValue>& params);
  bool Exec(const char* sql);

  std::recursive_mutex _mutex;
  sqlite3* _db = nullptr;
};

}  // namespace redeemserver
