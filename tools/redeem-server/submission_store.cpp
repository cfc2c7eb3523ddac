#include "submission_store.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "postgres_store.h"
#include "sqlite_store.h"

namespace redeemserver {
namespace {

// A URL parameter name as libpq reads it: percent escapes decoded, compared without case.
std::string Decoded(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '%' && i + 2 < name.size() && std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2]))) {
      text += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
      i += 2;
      continue;
    }
    text += name[i];
  }
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool SubmissionStore::IsPostgres(const std::string& target) {
  return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

std::string SubmissionStore::Redacted(const std::string& target) {
  // scheme://user:password@host… and key=value forms (password=… or ?password=…&…)
  static const std::regex userInfo(R"(^([a-z]+://[^:/@]*):[^@/]*@)");
  static const std::regex keyword(R"((password\s*=\s*)('[^']*'|[^\s&]*))", std::regex::icase);
  std::string shown = std::regex_replace(target, userInfo, "$1:***@");
  shown = std::regex_replace(shown, keyword, "$1***");
  // libpq decodes a URL's parameter names too: ?pass%77ord=… is the password as well.
  const size_t query = IsPostgres(shown) ? shown.find('?') : std::string::npos;
  if (query == std::string::npos) return shown;
  std::string masked = shown.substr(0, query + 1);
  size_t at = query + 1;
  while (at <= shown.size()) {
    const size_t end = std::min(shown.find('&', at), shown.size());
    const std::string param = shown.substr(at, end - at);
    const size_t equals = param.find('=');
    const bool secret = equals != std::string::npos && Decoded(param.substr(0, equals)) == "password";
    masked += secret ? param.substr(0, equals + 1) + "***" : param;
    if (end < shown.size()) masked += '&';
    at = end + 1;
  }
  return masked;
}

std::unique_ptr<SubmissionStore> SubmissionStore::Open(const std::string& target, Access access,
                                                       int connections, StoreTimeouts timeouts) {
  if (IsPostgres(target)) return std::make_unique<PostgresStore>(target, access, connections, timeouts);
  return std::make_unique<SqliteStore>(target, access, timeouts);
}

}  // namespace redeemserver
