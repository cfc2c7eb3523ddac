#pragma once
// Every currency's rules, built once when the client opens.
#include <map>
#include <memory>
#include <string>

#include "redeem/currency_pop_manager.h"
#include "redeem/jex_config.h"

namespace JexNS {

class JexPopManager {
 public:
  explicit JexPopManager(const JexConfig& config);
  CanShowResult CanShow(const std::string& currency, const std::string& eventName);

 private:
  std::map<std::string, std::unique_ptr<CurrencyPopManager>, std::less<>> popManagers;
};

}  // namespace JexNS
