#include "submission_store.h"

#include <regex>

#include "postgres_store.h"
#include "sqlite_store.h"

namespace redeemserver {

bool SubmissionStore::IsPostgres(const std::string& target) {
  return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

std::string SubmissionStore::Redacted(const std::string& target) {
  // scheme://user:password@host… and key=value forms (password=… or ?password=…&…)
  static const std::regex userInfo(R"(^([a-z]+://[^:/@]*):[^@/]*@)");
  static const std::regex keyword(R"((password\s*=\s*)('[^']*'|[^\s&]*))", std::regex::icase);
  std::string shown = std::regex_replace(target, userInfo, "$1:***@");
  return std::regex_replace(shown, keyword, "$1***");
}

std::unique_ptr<SubmissionStore> SubmissionStore::Open(const std::string& target, Access access,
                                                       int connections, StoreTimeouts timeouts) {
  if (IsPostgres(target)) return std::make_unique<PostgresStore>(target, access, connections, timeouts);
  return std::make_unique<SqliteStore>(target, access, timeouts);
}

}  // namespace redeemserver
