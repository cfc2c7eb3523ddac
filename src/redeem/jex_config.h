#pragma once
// The whole redeem configuration, read from the server's (decrypted) document.
#include <optional>
#include <string>
#include <vector>

#include "redeem/currency_config.h"
#include "redeem/json_value.h"

namespace JexNS {

class JexConfig {
 public:
  bool isSuccess = false;
  // Currency id -> configuration, in document order.
  std::vector<std::pair<std::string, CurrencyConfig>> currencyMap;

  // None when the text is not a document of the expected shape (logged).
  static std::optional<JexConfig> Parse(const std::optional<std::string>& jsonStr);
  // Parse without a log line: none with `error` set when the text is no such document.
  static std::optional<JexConfig> Read(const std::string& text, std::string& error);

  std::vector<std::string> GetAllCurrency() const;
  const std::vector<JexItem>* GetAllItems(const std::string& currency) const;
  const CurrencyConfig* Find(const std::string& currency) const;

  // The configuration as a JSON value (currencies, items, rules) for logs and tools.
  JsonValue ToJson() const;
  std::string ToString() const;
  // One line per currency with its counts, for the log (the whole document may be a megabyte).
  std::string Summary() const;
};

}  // namespace JexNS
