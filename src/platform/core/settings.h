#pragma once
// Deployment settings: a JSON settings file (flat keys such as "redeem.base_url") with environment
// overrides (MC_REDEEM_BASE_URL overrides "redeem.base_url"). Nothing secret is compiled in.
#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform {

class Settings {
 public:
  // A settings file is a few lines: larger or deeper is refused unread.
  static constexpr size_t kMaxFileBytes = size_t{1024} * 1024;
  static constexpr int kMaxDepth = 16;

  static Settings& Current();

  // Reads a JSON object; nested objects flatten to dotted keys. Logs and keeps what it had on failure
  // (also for a file larger or nested deeper than the limits above).
  bool LoadFile(const std::string& path);
  // `source` names the text in the log ("the settings file" when it came from no file).
  bool LoadText(const std::string& json, const std::string& source = "the settings file");
  void Set(const std::string& key, const std::string& value);
  void Clear();

  // Environment first, then the file. Values of any JSON type are kept as their text.
  std::optional<std::string> Find(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // A value that must be written as a text in quotes (a key, an address): none, with a warning,
  // when the file gave a number, a truth value or a list instead.
  std::optional<std::string> GetText(const std::string& key) const;
  double GetDouble(const std::string& key, double fallback) const;
  // The fallback (logged) for a value that is no number, not whole, or outside the int range.
  int GetInt(const std::string& key, int fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;

  static std::string EnvName(const std::string& key);

 private:
  // The number under `key`; none when missing or not a number (logged).
  std::optional<double> Number(const std::string& key) const;
  std::map<std::string, std::string> _values;
  std::set<std::string> _notText;  // keys whose value in the file was no text
};

}  // namespace platform
