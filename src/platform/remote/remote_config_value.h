#pragma once
// One remote-configuration value as fetched or registered: a number, a flag or a text, or nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

class RemoteConfigValue {
 public:
  using Data = std::variant<std::monostate, bool, int64_t, double, std::string>;

  RemoteConfigValue() = default;
  RemoteConfigValue(Data data) : _data(std::move(data)) {}  // NOLINT: implicit on purpose

  bool HasValue() const { return !std::holds_alternative<std::monostate>(_data); }
  // An integer, or a float with no fraction within the integer range, or a text holding exactly one
  // of those. Anything else is none.
  std::optional<int64_t> LongValue() const;
  // Any finite number, or a text holding exactly one. Anything else is none.
  std::optional<double> DoubleValue() const;
  // The value as text (for logs).
  std::string Describe() const;
  const Data& Raw() const { return _data; }

 private:
  Data _data;
};

}  // namespace platform
