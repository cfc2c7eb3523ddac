/*
 * Builds redeem documents from the sample JSON file, replacing the items of one currency when
 * asked.
 */
#include "support/sample_redeem_document.h"

#include <nlohmann/json.hpp>

namespace testsupport {

std::string SampleRedeemDocument(const std::string& paypalItems) {
  std::string text = ReadFile(SourceFile("tools/redeem-server/sample_config.json"));
  // Returned exactly as in the file; the other path parses and dumps, which drops the layout and
  // sorts the keys.
  if (paypalItems.empty()) return text;
  auto doc = nlohmann::json::parse(text);
  for (auto& currency : doc["data"]["mulit_currency"])
    if (currency["currency"] == "PayPal") currency["item_configs"] = nlohmann::json::parse(paypalItems);
  return doc.dump();
}

std::string SmallPhoneDocument() {
  auto doc = nlohmann::json::parse(SampleRedeemDocument());
  // Only the iPhone12 entry changes; the PayPal items stay the sample's.
  for (auto& currency : doc["data"]["mulit_currency"])
    if (currency["currency"] == "iPhone12")
      currency["item_configs"] = nlohmann::json::parse(R"([
        {"item_name": "iPhone12", "value": "5", "item_conditions": [
          {"name": "show_ad_number", "param": "2", "op": ">="}]}])");
  return doc.dump();
}

}  // namespace testsupport
