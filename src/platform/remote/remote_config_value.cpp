/*
 * Reads a stored variant as an integer, a double or log text, answering nullopt where the content
 * does not fit. Both numeric readers pass text through ParseWhole, and neither has a branch for
 * flags or an empty value, so those come out as none. Nothing is cached: text is parsed again on
 * each call.
 */
#include "platform/remote/remote_config_value.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/core/decimal_text.h"

namespace platform {
namespace {

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<T>) {
    if (!DecimalText::ToDouble(text, value)) return std::nullopt;
  } else {
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters are refused: "12px" parses as 12 but ptr stops at the p. Overflow
    // arrives through ec, so it gives none, not a clamped number.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int64_t> RemoteConfigValue::LongValue() const {
  if (auto* i = std::get_if<int64_t>(&_data)) return *i;
  std::optional<double> d;
  if (auto* f = std::get_if<double>(&_data)) d = *f;
  if (auto* s = std::get_if<std::string>(&_data)) {
    // Integer parsing goes first because a double holds 53 significant bits: "9007199254740993"
    // would come back ending in 992.
    if (auto i = ParseWhole<int64_t>(*s)) return i;
    d = ParseWhole<double>(*s);
  }
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (d && std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2233720368547758e18)
    return static_cast<int64_t>(*d);
  return std::nullopt;
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
  std::optional<double> d;
  // Integers beyond 2^53 may be rounded here.
  if (auto* i = std::get_if<int64_t>(&_data)) d = static_cast<double>(*i);
  if (auto* f = std::get_if<double>(&_data)) d = *f;
  if (auto* s = std::get_if<std::string>(&_data)) d = ParseWhole<double>(*s);
  if (d && std::isfinite(*d)) return d;
  return std::nullopt;
}

std::string RemoteConfigValue::Describe() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return std::to_string(d); }
    // Quotes tell the text "12" from the number 12.
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(Visitor{}, _data);
}

}  // namespace platform
