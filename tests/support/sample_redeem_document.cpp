#include "support/sample_redeem_document.h"

#include <nlohmann/json.hpp>

namespace testsupport {

std::string SampleRedeemDocument(const std::string& paypalItems) {
  std::string text = ReadFile(SourceFile("tools/redeem-server/sample_config.json"));
  if (paypalItems.empty()) return text;
  auto doc = nlohmann::json::parse(text);
  for (auto& currency : doc["data"]["mulit_currency"])
    if (currency["currency"] == "PayPal") currency["item_configs"] = nlohmann::json::parse(paypalItems);
  return doc.dump();
}

}  // namespace testsupport
