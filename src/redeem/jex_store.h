#pragma once
// Every value of the redeem client, kept in the preference store under "JEX_" + name.
// "JEX_all_keys" lists every key ever written here as full key + "#" + type + ",".
#include <string>
#include <utility>
#include <vector>

namespace JexNS {

class JexStore {
 public:
  static constexpr const char* PREFIX = "JEX_";
  static constexpr const char* ALL_KEYS = "JEX_all_keys";
  enum KeyType { TYPE_INT = 1, TYPE_STRING = 2, TYPE_FLOAT = 3 };

  static int GetInt(const std::string& name, int fallback);
  static std::string GetString(const std::string& name, const std::string& fallback);
  static float GetFloat(const std::string& name, float fallback);
  static void SetInt(const std::string& name, int value);
  static void SetString(const std::string& name, const std::string& value);
  static void SetFloat(const std::string& name, float value);
  static void AddInt(const std::string& name, int value);
  static void AddFloat(const std::string& name, float value);
  static void Save();
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Full key -> current value as text, for every recorded key of a known type, in the order the
  // keys were first written.
  static Entries GetAll();

 private:
  static void RecordKey(const std::string& fullKey, KeyType type);
};

}  // namespace JexNS
