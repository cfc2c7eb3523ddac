#include "queue_query.h"

#include <charconv>
#include <cmath>

#include "admin_command.h"
#include "platform/core/decimal_text.h"

namespace redeemserver {
namespace {

constexpr size_t kLongestText = 200;

std::optional<double> Number(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int64_t> Integer(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string QueueQuery::Mark(const QueueCursor& cursor, QueueFilter::Order order) {
  std::string text = order == QueueFilter::Order::Newest ? std::to_string(static_cast<int64_t>(cursor.key))
                                                         : platform::DecimalText::Shortest(cursor.key);
  return text + ":" + std::to_string(cursor.id);
}

bool QueueQuery::Read(const std::map<std::string, std::string>& fields, std::string* error) {
  auto field = [&fields](const char* name) {
    auto found = fields.find(name);
    return found != fields.end() ? found->second : std::string();
  };
  auto fail = [error](const std::string& why) {
    *error = why;
    return false;
  };
  for (const auto& [name, value] : fields)
    if (value.size() > kLongestText) return fail(name + ": at most 200 characters");
  if (const std::string status = field("status"); !status.empty()) {
    auto parsed = ParseSubmissionStatus(status);
    if (!parsed) return fail("status: pending, paid or refused");
    _filter.status = *parsed;
  }
  if (const std::string order = field("order"); order == "largest")
    _filter.order = QueueFilter::Order::Largest;
  else if (!order.empty() && order != "newest")
    return fail("order: newest or largest");
  _filter.currency = field("currency");
  _filter.item = field("item");
  _filter.device = field("device");
  _filter.account = field("account");
  for (auto [name, target] : {std::pair{"min", &_filter.minValue}, std::pair{"max", &_filter.maxValue}}) {
    const std::string text = field(name);
    if (text.empty()) continue;
    *target = Number(text);
    if (!*target) return fail(std::string(name) + ": a number, like 12.50");
  }
  for (auto [name, target] : {std::pair{"from", &_filter.fromSeconds}, std::pair{"to", &_filter.toSeconds}}) {
    const std::string text = field(name);
    if (text.empty()) continue;
    auto start = AdminCommand::DayStart(text);
    if (!start) return fail(std::string(name) + ": a day, YYYY-MM-DD");
    // "to" is the last day shown.
    *target = std::string(name) == "to" ? *start + 86400 : *start;
  }
  if (const std::string after = field("after"); !after.empty()) {
    const size_t colon = after.find(':');
    auto key = colon == std::string::npos ? std::nullopt : Number(after.substr(0, colon));
    auto id = colon == std::string::npos ? std::nullopt : Integer(after.substr(colon + 1));
    if (!key || !id) return fail("after: not a page mark of this queue");
    _after = QueueCursor{*key, *id};
  }
  return true;
}

}  // namespace redeemserver
