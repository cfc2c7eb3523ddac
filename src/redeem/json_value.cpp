/*
 * Implements lookup and insertion for the ordered map and the kind-independent reads of a value.
 * Entries live in a vector that gives the order; once the map is large, a sorted index from key to
 * position replaces the linear search.
 */
#include "redeem/json_value.h"

namespace JexNS {

std::optional<size_t> JsonMap::IndexOf(std::string_view key) const {
  if (!_index.empty()) {
    auto it = _index.find(key);
    if (it == _index.end()) return std::nullopt;
    return it->second;
  }
  for (size_t i = 0; i < _entries.size(); ++i)
    if (_entries[i].first == key) return i;
  return std::nullopt;
}

const JsonValue* JsonMap::Find(std::string_view key) const {
  auto index = IndexOf(key);
  return index ? &_entries[*index].second : nullptr;
}

void JsonMap::Set(std::string key, JsonValue value) {
  if (auto index = IndexOf(key)) {
    _entries[*index].second = std::move(value);
    return;
  }
  _entries.emplace_back(std::move(key), std::move(value));
  // The 16th entry fills the index with all entries, and later ones add themselves. Positions stay
  // right because Set never moves or removes an entry.
  if (_entries.size() == kIndexFrom) {
    for (size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
  } else if (_entries.size() > kIndexFrom) {
    _index.emplace(_entries.back().first, _entries.size() - 1);
  }
}

bool operator==(const JsonMap& a, const JsonMap& b) { return a._entries == b._entries; }

std::optional<double> JsonValue::AsNumber() const {
  // Integers beyond 2^53 may be rounded here.
  if (auto i = AsInt()) return static_cast<double>(*i);
  if (auto f = AsFloat()) return *f;
  if (auto d = AsDouble()) return *d;
  return std::nullopt;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const JsonMap* map = AsMap();
  return map ? map->Find(key) : nullptr;
}

}  // namespace JexNS
