/*
 * Builds the encrypted request bodies of the load run and reads the server's answers.
 * ConfigRequest asks for the configuration, Decrypt opens the answer and ItemsOf picks out the
 * items on offer; a maker constructed with those items can then build submissions with Body. Body
 * starts from a valid submission and spoils one thing according to the kind. The maker holds just
 * the key and the items, and the random state belongs to the caller.
 */
#include "submission_maker.h"

#include <nlohmann/json.hpp>

#include "platform/core/app_data.h"
#include "platform/net/aes128_ecb.h"
#include "platform/net/base64.h"

namespace redeemload {
namespace {

using Json = nlohmann::ordered_json;  // keys in the order the client sends them

constexpr const char* kGameId = "mergecubes";

// A failed encryption comes back as an empty string, so the caller sees an empty body and no
// error.
std::string Encrypt(const std::string& text, const std::string& key) {
  auto cipher = platform::Aes128Ecb::Encrypt(text, key);
  return cipher ? platform::Base64::Encode(*cipher) : std::string();
}

// A key of the same length that differs from `key` in every byte.
std::string OtherKey(std::string key) {
  // Flipping the lowest bit turns 'a' (0x61) into '`' (0x60). The length stays the same, so the
  // cipher takes this key as it takes the real one.
  for (char& c : key) c = static_cast<char>(c ^ 1);
  return key;
}

}  // namespace

const char* SubmissionKindName(SubmissionKind kind) {
  switch (kind) {
    case SubmissionKind::Valid: return "valid";
    case SubmissionKind::WrongKey: return "wrong key";
    case SubmissionKind::NotBase64: return "not base64";
    case SubmissionKind::MissingField: return "missing field";
    case SubmissionKind::UnknownItem: return "unknown item";
    case SubmissionKind::LowBalance: return "low balance";
    case SubmissionKind::NoAccount: return "no account";
  }
  return "?";
}

SubmissionMaker::SubmissionMaker(std::string key, std::vector<LoadItem> items)
    : _key(std::move(key)), _items(std::move(items)) {}

std::string SubmissionMaker::Body(SubmissionKind kind, const std::string& deviceId,
                                  std::mt19937& random) const {
  // The percent signs and spaces are outside the Base64 alphabet. This kind returns before any
  // random number is drawn.
  if (kind == SubmissionKind::NotBase64) return "%% not base64 %%";
  // Needs at least one item: for an empty list size() - 1 would wrap around to a huge index.
  const LoadItem& item = _items[std::uniform_int_distribution<size_t>(0, _items.size() - 1)(random)];
  // The balance is the price plus 0.00 to 50.00, so it covers the price even when 0 is drawn. For
  // a price of 10 a draw of 1234 gives 22.34.
  double balance = item.value + std::uniform_int_distribution<int>(0, 5000)(random) / 100.0;
  // Half of a positive price is below the price; ItemsOf lets only positive prices through.
  if (kind == SubmissionKind::LowBalance) balance = item.value / 2;
  bool withAccount = kind != SubmissionKind::NoAccount;
  Json cash = {{"amount", balance},
               {"paypalAccount", withAccount ? "pp-" + deviceId : ""},
               {"email", withAccount ? deviceId + "@example.com" : ""},
               {"itemName", kind == SubmissionKind::UnknownItem ? item.name + " (not offered)" : item.name},
               {"itemValue", item.value},
               {"itemCurrency", item.currency}};
  Json body = {{"gameId", kGameId},          {"packageName", platform::AppData::PackageName()},
               {"system", "android"},        {"deviceId", deviceId},
               {"idfa", "idfa-" + deviceId}, {"cashInfo", cash}};
  // The cash amount in this record is the same balance as in cashInfo, written as text. Leaving
  // the record out also skips the draw of the ad count.
  if (kind != SubmissionKind::MissingField)
    body["achievement"] = {
        {"JEX_active_day", "7"},
        {"JEX_show_ad_number", std::to_string(std::uniform_int_distribution<int>(30, 90)(random))},
        {"JEX_cash_amount_" + item.currency, Json(balance).dump()}};
  return Encrypt(body.dump(), kind == SubmissionKind::WrongKey ? OtherKey(_key) : _key);
}

std::string SubmissionMaker::ConfigRequest(const std::string& deviceId) const {
  Json request = {
      {"gameId", kGameId},    {"system", "android"},        {"packageName", platform::AppData::PackageName()},
      {"deviceId", deviceId}, {"idfa", "idfa-" + deviceId}, {"channel", "load"},
      {"appVersion", "1.0"}};
  return Encrypt(request.dump(), _key);
}

std::optional<std::string> SubmissionMaker::Decrypt(const std::string& body) const {
  auto cipher = platform::Base64::Decode(body);
  return cipher ? platform::Aes128Ecb::Decrypt(*cipher, _key) : std::nullopt;
}

std::optional<std::vector<LoadItem>> SubmissionMaker::ItemsOf(const std::string& document) {
  // The false turns exceptions off; text that does not parse gives a discarded value, tested on
  // the next line.
  Json root = Json::parse(document, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  std::vector<LoadItem> items;
  const Json* currencies = nullptr;
  if (root.contains("data") && root["data"].is_object() && root["data"].contains("mulit_currency"))
    currencies = &root["data"]["mulit_currency"];
  // A JSON object without a currency list gives an empty list, not none, so callers can tell a
  // document without items from text that is no document.
  if (!currencies || !currencies->is_array()) return items;
  for (const Json& block : *currencies) {
    // A malformed block or item is skipped by itself, and the rest of the document still counts.
    if (!block.is_object() || !block.contains("currency") || !block["currency"].is_string()) continue;
    if (!block.contains("item_configs") || !block["item_configs"].is_array()) continue;
    for (const Json& item : block["item_configs"]) {
      if (!item.is_object() || !item.contains("item_name") || !item.contains("value")) continue;
      if (!item["item_name"].is_string() || !item["value"].is_string()) continue;
      char* end = nullptr;
      std::string text = item["value"];
      double value = std::strtod(text.c_str(), &end);
      // The whole text must be a number: "10" passes, while "10 USD" stops at the space and ""
      // consumes nothing. Written as !(value > 0), the test also rejects NaN, which strtod can
      // return.
      if (end == text.c_str() || *end != '\0' || !(value > 0)) continue;
      items.push_back({block["currency"], item["item_name"], value});
    }
  }
  return items;
}

}  // namespace redeemload
