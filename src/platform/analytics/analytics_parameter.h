#pragma once
// One named parameter of an analytics event: a text, a 64-bit float or a 64-bit integer.
#include <cstdint>
#include <string>
#include <variant>

namespace platform {

struct AnalyticsParameter {
  using Value = std::variant<std::string, double, int64_t>;

  std::string name;
  Value value;

  bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace platform
