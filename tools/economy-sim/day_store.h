#pragma once
// The preference store of a simulated player: the values live in memory while a day runs and are
// written to one JSON file in the player's folder when the day ends (Write), where the next day's
// start reads them. A phone commits every change to its store at once; here that would cost a file
// lock per read and a disk sync per write, and a simulated day has no power cut to survive (a day
// process that fails is reported, not used).
#include <map>
#include <string>
#include <variant>

#include "platform/store/preference_store.h"

namespace economysim {

class DayStore : public platform::PreferenceStore {
 public:
  // Reads `path` when it exists; a file that cannot be read leaves the store empty and says so.
  explicit DayStore(std::string path);

  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override { _values.erase(key); }
  void DeleteAll() override { _values.clear(); }
  // The game saves at moments of its own (every change is kept already); the file is written once,
  // when the day ends.
  void Save() override {}
  Notice TakeNotice() override;
  // Writes the file (a new one, then renamed over the old); false (logged) when it cannot.
  bool Write();

 private:
  using Value = std::variant<int, float, std::string>;
  template <typename T>
  T Read(const std::string& key, T fallback) const;

  std::string _path;
  std::map<std::string, Value> _values;
  Notice _notice = Notice::None;
};

}  // namespace economysim
