#pragma once
// One JSON value as the redeem client reads and writes it: none, bool, 64-bit integer, 32-bit float,
// double, string, list or map. Maps keep their keys in insertion order; setting an existing key
// replaces its value in place.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace JexNS {

class JsonValue;
using JsonList = std::vector<JsonValue>;

class JsonMap {
 public:
  using Entry = std::pair<std::string, JsonValue>;

  const JsonValue* Find(std::string_view key) const;
  void Set(std::string key, JsonValue value);
  // Defined below JsonValue: their bodies need the complete entry type.
  size_t Size() const;
  bool Empty() const;
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;
  // Same keys in the same order with equal values.
  friend bool operator==(const JsonMap& a, const JsonMap& b);

 private:
  // Small maps are searched in order; a large one (a hostile document) gets an index so that
  // reading it stays linear.
  static constexpr size_t kIndexFrom = 16;
  std::optional<size_t> IndexOf(std::string_view key) const;
  std::vector<Entry> _entries;
  std::map<std::string, size_t, std::less<>> _index;
};

class JsonValue {
 public:
  enum class Kind { None, Bool, Int, Float, Double, String, List, Map };

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : _value(value) {}
  JsonValue(int value) : _value(static_cast<int64_t>(value)) {}
  JsonValue(int64_t value) : _value(value) {}
  JsonValue(float value) : _value(value) {}
  JsonValue(double value) : _value(value) {}
  JsonValue(const char* value) : _value(std::string(value)) {}
  JsonValue(std::string value) : _value(std::move(value)) {}
  JsonValue(JsonList value) : _value(std::move(value)) {}
  JsonValue(JsonMap value) : _value(std::move(value)) {}

  Kind GetKind() const { return static_cast<Kind>(_value.index()); }
  bool IsNone() const { return GetKind() == Kind::None; }

  // Typed views: nullptr / none when the value holds another kind.
  const bool* AsBool() const { return std::get_if<bool>(&_value); }
  const int64_t* AsInt() const { return std::get_if<int64_t>(&_value); }
  const float* AsFloat() const { return std::get_if<float>(&_value); }
  const double* AsDouble() const { return std::get_if<double>(&_value); }
  const std::string* AsString() const { return std::get_if<std::string>(&_value); }
  const JsonList* AsList() const { return std::get_if<JsonList>(&_value); }
  const JsonMap* AsMap() const { return std::get_if<JsonMap>(&_value); }
  JsonList* AsList() { return std::get_if<JsonList>(&_value); }
  JsonMap* AsMap() { return std::get_if<JsonMap>(&_value); }
  // Any of the three number kinds as a double.
  std::optional<double> AsNumber() const;

  // The member `key` of a map; nullptr for a missing key or a value that is not a map.
  const JsonValue* Find(std::string_view key) const;

  bool operator==(const JsonValue& other) const = default;

 private:
  std::variant<std::monostate, bool, int64_t, float, double, std::string, JsonList, JsonMap> _value;
};

inline size_t JsonMap::Size() const { return _entries.size(); }
inline bool JsonMap::Empty() const { return _entries.empty(); }
inline std::vector<JsonMap::Entry>::const_iterator JsonMap::begin() const { return _entries.begin(); }
inline std::vector<JsonMap::Entry>::const_iterator JsonMap::end() const { return _entries.end(); }

}  // namespace JexNS
