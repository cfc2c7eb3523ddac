/*
 * Keeps settings as a map from dotted keys to text, filled from JSON or by Set, and turns the text
 * into numbers or switches only when it is asked for. Loading checks size and depth, parses the
 * whole text and only then flattens it into the map, so a refused text changes nothing. Reads go
 * through Find, or GetText for values that must be quoted, and both ask the environment before the
 * map. A bad number or switch is logged and gives way to the caller's fallback.
 */
#include "platform/core/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_guard.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// {"redeem": {"tries": 3}} is stored as "redeem.tries" with the text "3" and marked in `notText`.
// Lists are not descended into: a whole list becomes one value holding its JSON text.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string>& out,
             std::set<std::string>& notText) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object()) {
      Flatten(*it, key, out, notText);
    } else if (it->is_string()) {
      out[key] = it->get<std::string>();
      // A later load may replace a number with a quoted text, so the old mark has to go.
      notText.erase(key);
    } else {
      out[key] = it->dump();
      notText.insert(key);
    }
  }
}

// What the JSON reader found wrong, without its own error numbering.
std::string Problem(const char* what) {
  // The library's messages start with a bracketed tag such as "[json.exception.parse_error.101] ";
  // what follows it is kept.
  std::string text = what;
  const size_t close = text.find("] ");
  return close == std::string::npos ? text : text.substr(close + 2);
}

}  // namespace

Settings& Settings::Current() {
  static Settings settings;
  return settings;
}

bool Settings::LoadFile(const std::string& path) {
  std::error_code error;
  // With an error code, file_size does not throw for a missing file; the check is then skipped and
  // the open below reports the problem.
  if (auto size = std::filesystem::file_size(path, error); !error && size > kMaxFileBytes) {
    Log::Error("settings: " + path + " has " + std::to_string(size) +
               " bytes, more than a settings file; keeping the previous settings");
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    Log::Warn("settings: cannot read " + path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

bool Settings::LoadText(const std::string& json, const std::string& source) {
  // Flattening recurses once per level of objects.
  if (std::string why = JsonGuard::Check(json, kMaxFileBytes, kMaxDepth); !why.empty()) {
    Log::Error("settings: " + source + " is refused (" + why + "); keeping the previous settings");
    return false;
  }
  std::string wrong;
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    wrong = Problem(e.what());
  }
  if (wrong.empty() && !parsed.is_object()) wrong = "it is not a JSON object";
  if (!wrong.empty()) {
    Log::Error("settings: " + source + " is not read (" + wrong + "); keeping the previous settings");
    return false;
  }
  // Merges into what is already there: keys in the new text replace old ones, and keys it lacks
  // keep their values until Clear.
  Flatten(parsed, "", _values, _notText);
  return true;
}

std::optional<std::string> Settings::GetText(const std::string& key) const {
  // Asked before the `_notText` check, since an environment value is text by nature and overrides
  // even an unquoted value in the file.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  if (_notText.contains(key)) {
    Log::Warn("settings: " + key + " must be written as a text in quotes; it is ignored");
    return std::nullopt;
  }
  return Find(key);
}

void Settings::Set(const std::string& key, const std::string& value) {
  _values[key] = value;
  _notText.erase(key);
}

void Settings::Clear() {
  _values.clear();
  _notText.clear();
}

// "redeem.base_url" becomes "MC_REDEEM_BASE_URL". Keys that differ only in case or punctuation
// share one variable.
std::string Settings::EnvName(const std::string& key) {
  std::string name = "MC_";
  for (char c : key)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
  return name;
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  // A variable that is set but empty still counts as found and hides the file's value.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  if (auto it = _values.find(key); it != _values.end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  return Find(key).value_or(fallback);
}

std::optional<double> Settings::Number(const std::string& key) const {
  auto text = Find(key);
  if (!text) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  // The first test catches text with no number at all, the second anything left after it, such as
  // "12px".
  if (end == text->c_str() || *end != '\0') {
    Log::Warn("settings: " + key + " is not a number; using the default");
    return std::nullopt;
  }
  return value;
}

// Takes whatever strtod accepts, including "inf" and "nan"; only GetInt narrows that down.
double Settings::GetDouble(const std::string& key, double fallback) const {
  return Number(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) const {
  auto value = Number(key);
  if (!value) return fallback;
  // Also false for NaN.
  if (!(*value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max())) {
    Log::Warn("settings: " + key + " is out of range; using the default");
    return fallback;
  }
  // 12.9 is no count of anything: a bad value, not 12.
  if (std::trunc(*value) != *value) {
    Log::Warn("settings: " + key + " is not a whole number; using the default");
    return fallback;
  }
  // The range check has to come before this cast, because converting a double that does not fit an
  // int is undefined.
  return static_cast<int>(*value);
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  auto text = Find(key);
  if (!text) return fallback;
  // The JSON values true and 1 are stored as "true" and "1", so they match here just like quoted
  // ones. The comparison is case-sensitive: "True" is logged and yields the fallback.
  if (*text == "true" || *text == "1" || *text == "yes") return true;
  if (*text == "false" || *text == "0" || *text == "no") return false;
  Log::Warn("settings: " + key + " is not a switch; using the default");
  return fallback;
}

}  // namespace platform
