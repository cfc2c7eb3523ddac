#pragma once
// A preference store that lives only in memory; for unit tests and as the fall-back of last resort.
#include <map>
#include <variant>

#include "platform/store/preference_store.h"

namespace platform {

class MemoryStore : public PreferenceStore {
 public:
  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}

 protected:
  using Value = std::variant<int, float, std::string>;
  // Every key with its value, for a store that keeps them somewhere besides memory.
  const std::map<std::string, Value>& Values() const { return _values; }

 private:
  template <typename T>
  T Read(const std::string& key, T fallback) const;
  std::map<std::string, Value> _values;
};

}  // namespace platform
