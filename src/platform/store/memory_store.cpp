/*
 * Holds preferences in a map from key to one typed value, and owns the process-wide store. Each
 * set replaces a key's value together with its kind; the getters share Read, which answers the
 * fallback for a missing key.
 */
#include "platform/store/memory_store.h"

namespace platform {

template <typename T>
T MemoryStore::Read(const std::string& key, T fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  // Kinds are not converted: after SetInt("a", 3), GetFloat("a", 1) answers 1.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

int MemoryStore::GetInt(const std::string& key, int fallback) const { return Read(key, fallback); }
float MemoryStore::GetFloat(const std::string& key, float fallback) const { return Read(key, fallback); }
std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
  return Read(key, fallback);
}
bool MemoryStore::SetInt(const std::string& key, int value) {
  _values[key] = value;
  return true;
}
bool MemoryStore::SetFloat(const std::string& key, float value) {
  _values[key] = value;
  return true;
}
bool MemoryStore::SetString(const std::string& key, const std::string& value) {
  _values[key] = value;
  return true;
}
bool MemoryStore::HasKey(const std::string& key) const { return _values.contains(key); }
void MemoryStore::DeleteKey(const std::string& key) { _values.erase(key); }
void MemoryStore::DeleteAll() { _values.clear(); }

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
  // Made on first use, so Current works before Install is ever called.
  static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

bool PreferenceStore::Transaction(const std::function<void()>& changes) {
  BeginTransaction();
  if (changes) changes();
  return EndTransaction();
}

PreferenceStore& PreferenceStore::Current() { return *Installed(); }
// The previous store is destroyed here, so references taken earlier from Current end with it.
// Current dereferences what is installed, so it must not be null.
void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

}  // namespace platform
