#pragma once
// The preference store on disk: one SQLite table in WAL mode, every set committed at once.
// A file that cannot be opened or read is moved aside and a fresh store is started.
#include "platform/store/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore : public PreferenceStore {
 public:
  // Never fails: on a corrupt file the file is renamed to "<path>.corrupt-<time>" (logged);
  // if even a fresh file cannot be made, the store keeps its values in memory only (logged).
  static std::unique_ptr<SqliteStore> Open(const std::string& path);
  ~SqliteStore() override;

  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;

  bool IsOnDisk() const { return _onDisk; }

 private:
  enum Kind { KindInt = 1, KindFloat = 2, KindString = 3 };
  SqliteStore(sqlite3* db, bool onDisk);
  bool Prepare();
  bool Write(const std::string& key, Kind kind, const void* value);
  // Runs `read` on the row of `key` when it holds `kind`; false otherwise.
  template <typename Read>
  bool ReadRow(const std::string& key, Kind kind, Read read) const;

  sqlite3* _db;
  bool _onDisk;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
};

}  // namespace platform
