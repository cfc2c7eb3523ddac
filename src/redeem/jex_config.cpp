/*
 * Turns the server's JSON text into a JexConfig and renders one back for logs. Read walks the
 * document from the root through the currencies to their items, pop rules and cash rule, using
 * small accessors that throw ShapeError on a missing key or a wrong type. One such error drops the
 * whole document, so a half-read configuration never comes out. Parse wraps Read with logging. The
 * accessors return references into the parsed root, which Read keeps alive until the values have
 * been copied out.
 */
#include "redeem/jex_config.h"

#include "redeem/jex_base.h"
#include "redeem/json.h"

namespace JexNS {
namespace {

// Thrown only inside Parse: any shape error abandons the whole document.
struct ShapeError {
  std::string what;
};

// Tests presence only: a key holding null counts as present here and is left to the typed
// accessors to judge.
const JsonValue& Required(const JsonValue& object, const char* key) {
  const JsonValue* value = object.Find(key);
  if (!value) throw ShapeError{std::string("missing key ") + key};
  return *value;
}

const std::string& RequiredString(const JsonValue& object, const char* key) {
  const std::string* text = Required(object, key).AsString();
  if (!text) throw ShapeError{std::string(key) + " is not a string"};
  return *text;
}

// Absent and null both read as an empty string, so callers cannot tell them apart from a real
// empty text. A value of another type still fails the document.
std::string OptionalString(const JsonValue& object, const char* key) {
  const JsonValue* value = object.Find(key);
  if (!value || value->IsNone()) return "";
  if (!value->AsString()) throw ShapeError{std::string(key) + " is not a string"};
  return *value->AsString();
}

const JsonList& RequiredList(const JsonValue& object, const char* key) {
  const JsonList* list = Required(object, key).AsList();
  if (!list) throw ShapeError{std::string(key) + " is not an array"};
  return *list;
}

const JsonValue& RequiredObject(const JsonValue& object, const char* key) {
  const JsonValue& value = Required(object, key);
  if (!value.AsMap()) throw ShapeError{std::string(key) + " is not an object"};
  return value;
}

// For list entries, which have no key of their own; `what` names the kind of entry in the error.
const JsonValue& AsObject(const JsonValue& value, const char* what) {
  if (!value.AsMap()) throw ShapeError{std::string(what) + " is not an object"};
  return value;
}

PickCondition ReadPickCondition(const std::string& text) {
  if (text == "direct") return PickCondition::direct;
  if (text == "double") return PickCondition::doubleRule;
  if (text == "nopop") return PickCondition::nopop;
  // Text outside the three names above is not an error but falls back to `ad`, so a misspelt
  // condition loads without a log line.
  return PickCondition::ad;
}

// Inverse of ReadPickCondition for the four values. Text that fell back to `ad` is written as
// "ad", not as it stood in the document.
const char* PickConditionName(PickCondition pick) {
  switch (pick) {
    case PickCondition::direct: return "direct";
    case PickCondition::doubleRule: return "double";
    case PickCondition::nopop: return "nopop";
    case PickCondition::ad: break;
  }
  return "ad";
}

// The document names the currency once, above the items; each item gets its own copy because
// CanBuy looks up the balance by it.
JexItem ReadItem(const JsonValue& object, const std::string& currency) {
  JexItem item;
  item.currency = currency;
  item.name = RequiredString(object, "item_name");
  const std::string& value = RequiredString(object, "value");
  // Prices arrive as strings, so "4.99" is parsed here. One price that does not parse rejects the
  // configuration of every currency, not just this item.
  auto price = JexBase::ParseFiniteFloat(value);
  if (!price) throw ShapeError{"item value is not a finite number: " + value};
  item.value = *price;
  for (const JsonValue& entry : RequiredList(object, "item_conditions")) {
    const JsonValue& condition = AsObject(entry, "item condition");
    JexItemCondition read;
    read.name = RequiredString(condition, "name");
    const std::string& param = RequiredString(condition, "param");
    // The target is an integer sent as a string too, and a failed parse has the same effect as a
    // bad price.
    auto target = JexBase::ParseInt(param);
    if (!target) throw ShapeError{"condition param is not an integer: " + param};
    read.value = *target;
    read.op = RequiredString(condition, "op");
    item.conditions.push_back(std::move(read));
  }
  return item;
}

// The first three keys must be there; the event and coin fields may be missing and are then empty.
// `param` stays text and is not checked here.
PopRule ReadPopRule(const JsonValue& object) {
  PopRule rule;
  rule.name = RequiredString(object, "name");
  rule.pickCondition = ReadPickCondition(RequiredString(object, "pick_condition"));
  rule.param = RequiredString(object, "param");
  rule.eventName = OptionalString(object, "event");
  rule.coinRuleName = OptionalString(object, "coin_rule_name");
  rule.coinNum = OptionalString(object, "coin_num");
  return rule;
}

// Tiers are kept as raw text in document order. Only their content is left unchecked: an entry
// without a string `param` still throws.
CashRule ReadCashRule(const JsonValue& object) {
  CashRule rule;
  rule.name = RequiredString(object, "name");
  for (const JsonValue& entry : RequiredList(object, "params")) {
    // A tier that is not three finite numbers is skipped (and logged) when the cash rule is built.
    rule.rules.push_back(RequiredString(AsObject(entry, "cash rule param"), "param"));
  }
  return rule;
}

CurrencyConfig ReadCurrency(const JsonValue& object) {
  CurrencyConfig config;
  config.currency = RequiredString(object, "currency");
  // The flag is a string, and only "1" means true: "0" and "true" both give false, while a JSON
  // boolean fails as a wrong type.
  config.isFloat = RequiredString(object, "is_float") == "1";
  for (const JsonValue& entry : RequiredList(object, "item_configs"))
    config.items.push_back(ReadItem(AsObject(entry, "item"), config.currency));
  for (const JsonValue& entry : RequiredList(object, "pop_rules"))
    config.popRules.push_back(ReadPopRule(AsObject(entry, "pop rule")));
  config.cashRule = ReadCashRule(RequiredObject(object, "cash_rule"));
  return config;
}

// Keeps each currency id once. A repeated id replaces the earlier configuration but keeps its
// place: A, B, A gives A with the second content, then B.
void Store(JexConfig& config, CurrencyConfig currency) {
  for (auto& [id, existing] : config.currencyMap) {
    if (id == currency.currency) {
      existing = std::move(currency);
      return;
    }
  }
  // Copied before the move, which would take the string along; both the key and the stored
  // configuration need it.
  std::string id = currency.currency;
  config.currencyMap.emplace_back(std::move(id), std::move(currency));
}

}  // namespace

// A returned value does not mean the server agreed: a well-formed document with isSuccess false
// comes back as a configuration too, so callers have to look at the flag.
std::optional<JexConfig> JexConfig::Parse(const std::optional<std::string>& jsonStr) {
  const std::string shown = jsonStr ? JexBase::AnswerForLog(*jsonStr) : "null";
  JexBase::Log("ready to parse " + shown);
  std::string error = "no text";
  auto config = jsonStr ? Read(*jsonStr, error) : std::nullopt;
  if (!config) {
    JexBase::Log("parse json error " + shown + " " + error);
  } else if (!config->isSuccess) {
    JexBase::Log("get config but isSuccess is false");
  } else {
    JexBase::Log("get api correct and parse finish " + config->Summary());
  }
  return config;
}

std::optional<JexConfig> JexConfig::Read(const std::string& text, std::string& error) {
  JsonValue root = Json::Deserialize(text, &error);
  if (!root.AsMap()) {
    // Keeps a message that is already there and names the shape only when there is none.
    if (error.empty()) error = "not an object";
    return std::nullopt;
  }
  try {
    JexConfig config;
    const bool* isSuccess = Required(root, "isSuccess").AsBool();
    if (!isSuccess) throw ShapeError{"isSuccess is not a boolean"};
    config.isSuccess = *isSuccess;
    // Returns before `data` is required, so {"isSuccess": false} alone is a valid document and
    // yields no currencies.
    if (!config.isSuccess) return config;
    const JsonValue& data = RequiredObject(root, "data");
    for (const JsonValue& entry : RequiredList(data, "mulit_currency"))
      Store(config, ReadCurrency(AsObject(entry, "currency")));
    return config;
  } catch (const ShapeError& shape) {
    // The exception ends here, and the partly filled config was local to the try block, so none of
    // it reaches the caller.
    error = shape.what;
    return std::nullopt;
  }
}

std::vector<std::string> JexConfig::GetAllCurrency() const {
  std::vector<std::string> ids;
  for (const auto& [id, currency] : currencyMap) ids.push_back(id);
  return ids;
}

// Points into currencyMap, so adding a currency may invalidate the result. Null when the id is
// unknown.
const CurrencyConfig* JexConfig::Find(const std::string& currency) const {
  for (const auto& [id, config] : currencyMap)
    if (id == currency) return &config;
  return nullptr;
}

// Null means an unknown currency; a known one without items gives an empty list. The pointer has
// the same limits as that of Find.
const std::vector<JexItem>* JexConfig::GetAllItems(const std::string& currency) const {
  const CurrencyConfig* config = Find(currency);
  return config ? &config->items : nullptr;
}

// Builds from the inside out, because each finished list or map is moved into its parent. The keys
// differ from the server's, `name` for `item_name` and `currencies` for `data`, so Read does not
// accept this output.
JsonValue JexConfig::ToJson() const {
  JsonMap currencies;
  for (const auto& [id, currency] : currencyMap) {
    JsonList items;
    for (const JexItem& item : currency.items) {
      JsonList conditions;
      for (const JexItemCondition& condition : item.conditions) {
        JsonMap c;
        c.Set("name", condition.name);
        c.Set("value", condition.value);
        c.Set("op", condition.op);
        conditions.emplace_back(std::move(c));
      }
      JsonMap i;
      i.Set("name", item.name);
      i.Set("value", item.value);
      i.Set("conditions", std::move(conditions));
      items.emplace_back(std::move(i));
    }
    JsonList popRules;
    for (const PopRule& rule : currency.popRules) {
      JsonMap r;
      r.Set("name", rule.name);
      r.Set("pickCondition", PickConditionName(rule.pickCondition));
      r.Set("param", rule.param);
      r.Set("eventName", rule.eventName);
      r.Set("coinRuleName", rule.coinRuleName);
      r.Set("coinNum", rule.coinNum);
      popRules.emplace_back(std::move(r));
    }
    JsonList tiers;
    for (const std::string& tier : currency.cashRule.rules) tiers.emplace_back(tier);
    JsonMap cashRule;
    cashRule.Set("name", currency.cashRule.name);
    cashRule.Set("rules", std::move(tiers));
    JsonMap c;
    c.Set("isFloat", currency.isFloat);
    c.Set("items", std::move(items));
    c.Set("popRules", std::move(popRules));
    c.Set("cashRule", std::move(cashRule));
    currencies.Set(id, std::move(c));
  }
  JsonMap root;
  root.Set("isSuccess", isSuccess);
  root.Set("currencies", std::move(currencies));
  return JsonValue(std::move(root));
}

std::string JexConfig::ToString() const { return Json::Serialize(ToJson()); }

// Everything goes on a single line, for example "isSuccess:True coin(whole, 2 items, 1 pop rules,
// basic 3 tiers)".
std::string JexConfig::Summary() const {
  std::string text = std::string("isSuccess:") + (isSuccess ? "True" : "False");
  for (const auto& [id, currency] : currencyMap)
    text += " " + id + "(" + (currency.isFloat ? "float" : "whole") + ", " +
            std::to_string(currency.items.size()) + " items, " + std::to_string(currency.popRules.size()) +
            " pop rules, " + currency.cashRule.name + " " + std::to_string(currency.cashRule.rules.size()) +
            " tiers)";
  return text;
}

}  // namespace JexNS
