#include "submission_request.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "json_fields.h"

namespace redeemserver {
namespace {

using nlohmann::json;

bool IsStringMap(const json& object) {
  if (!object.is_object()) return false;
  for (const auto& item : object.items())
    if (!item.value().is_string()) return false;
  return true;
}

bool HasNul(std::initializer_list<const std::string*> values) {
  for (const std::string* value : values)
    if (value->find('\0') != std::string::npos) return true;
  return false;
}

std::optional<Submission> Fail(std::string* why, const char* message) {
  if (why) *why = message;
  return std::nullopt;
}

}  // namespace

std::optional<Submission> SubmissionRequest::Read(const std::string& plain, std::string* why) {
  const json b = json::parse(plain, nullptr, false);
  if (b.is_discarded() || !b.is_object()) return Fail(why, "the body is not a JSON object");
  bool shaped = HasStrings(b, {"gameId", "packageName", "system", "deviceId", "idfa"}) &&
                b.contains("cashInfo") && b["cashInfo"].is_object() && b.contains("achievement") &&
                IsStringMap(b["achievement"]);
  const json& cash = shaped ? b["cashInfo"] : b;
  shaped = shaped && HasStrings(cash, {"paypalAccount", "email", "itemName", "itemCurrency"}) &&
           cash.contains("amount") && cash["amount"].is_number() && cash.contains("itemValue") &&
           cash["itemValue"].is_number();
  if (!shaped) return Fail(why, "the submission lacks a field or has a wrong type");
  Submission s;
  s.gameId = b["gameId"];
  s.deviceId = b["deviceId"];
  s.itemName = cash["itemName"];
  s.itemCurrency = cash["itemCurrency"];
  s.itemValue = cash["itemValue"];
  s.amount = cash["amount"];
  s.email = cash["email"];
  s.account = cash["paypalAccount"];
  s.achievement = b["achievement"].dump();
  // A number past the range of a double reads as infinite; no balance or price is.
  if (!std::isfinite(s.itemValue) || !std::isfinite(s.amount))
    return Fail(why, "the submission's amount or item value is not a finite number");
  // Text columns end at a NUL in PostgreSQL; the same request is refused whatever the store.
  if (HasNul({&s.gameId, &s.deviceId, &s.itemName, &s.itemCurrency, &s.email, &s.account}))
    return Fail(why, "the submission holds a NUL character");
  return s;
}

}  // namespace redeemserver
