#include "redeem/jex_waiting_review.h"

#include "platform/store/preference_store.h"
#include "redeem/json.h"

namespace JexNS {

std::optional<std::string> JexWaitingReview::Body(const std::string& currency) {
  const std::string key = KEY_PREFIX + currency;
  if (!platform::Prefs().HasKey(key)) return std::nullopt;
  return platform::Prefs().GetString(key);
}

bool JexWaitingReview::IsFor(const std::string& body, const JexItem& item) {
  const JsonValue request = Json::Deserialize(body);
  const JsonValue* cash = request.Find("cashInfo");
  const JsonValue* name = cash ? cash->Find("itemName") : nullptr;
  const JsonValue* value = cash ? cash->Find("itemValue") : nullptr;
  const JsonValue* currency = cash ? cash->Find("itemCurrency") : nullptr;
  const std::optional<double> price = value ? value->AsNumber() : std::nullopt;
  return name && name->AsString() && *name->AsString() == item.name && currency && currency->AsString() &&
         *currency->AsString() == item.currency && price && static_cast<float>(*price) == item.value;
}

void JexWaitingReview::Keep(const std::string& currency, const std::string& body) {
  platform::Prefs().SetString(KEY_PREFIX + currency, body);
}

void JexWaitingReview::Clear(const std::string& currency) {
  platform::Prefs().DeleteKey(KEY_PREFIX + currency);
}

}  // namespace JexNS
