#pragma once
// Deployment settings: a JSON settings file (flat keys such as "redeem.base_url") with environment
// overrides (MC_REDEEM_BASE_URL overrides "redeem.base_url"). Nothing secret is compiled in.
#include <map>
#include <optional>
#include <string>

namespace platform {

class Settings {
 public:
  static Settings& Current();

  // Reads a JSON object; nested objects flatten to dotted keys. Logs and keeps what it had on failure.
  bool LoadFile(const std::string& path);
  bool LoadText(const std::string& json);
  void Set(const std::string& key, const std::string& value);
  void Clear();

  // Environment first, then the file. Values of any JSON type are kept as their text.
  std::optional<std::string> Find(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  double GetDouble(const std::string& key, double fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;

  static std::string EnvName(const std::string& key);

 private:
  std::map<std::string, std::string> _values;
};

}  // namespace platform
