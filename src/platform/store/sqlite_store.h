#pragma once
// The preference store on disk: one SQLite table in WAL mode, every set committed at once.
// Only a damaged file (SQLite answers corrupt or not-a-database, or the open check fails) is moved
// aside, together with its -wal and -shm, and a fresh store started. A full disk, a busy file or a
// read-only folder keep the file where it is: what is stored is still served, and the changes that
// could not be committed are kept in memory and retried on the next change and on Save.
// The player's payout accounts, and the redemption submissions that carry them, are kept sealed in
// the file (SealedText, key in "<store>.key"): they read back in the clear, but the file never holds
// them so.
#include <chrono>
#include <map>
#include <optional>
#include <variant>

#include "platform/store/preference_store.h"
#include "platform/store/sealed_text.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore : public PreferenceStore {
 public:
  // Never fails: a damaged file is renamed to "<path>.corrupt-<time>" (logged); when not even a
  // read-only view of the file can be had, the store keeps its values in memory only (logged).
  static std::unique_ptr<SqliteStore> Open(const std::string& path);
  ~SqliteStore() override;

  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  // True once the value is committed or, when the disk refuses it, kept in memory for a retry.
  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  // Retries what is kept in memory, then checkpoints the journal.
  void Save() override;
  Notice TakeNotice() override;
  bool HasUncommitted() const override { return !_onDisk || PendingChanges() > 0; }

  // False when the values live in memory only for this run.
  bool IsOnDisk() const { return _onDisk; }
  // The file could not be opened for writing (so far): changes wait in memory for it.
  bool IsReadOnly() const { return _readOnly; }
  // Changes kept in memory because the disk refused them.
  size_t PendingChanges() const { return _pending.size() + (_pendingClear ? 1 : 0); }

 private:
  using Value = std::variant<int, float, std::string>;
  SqliteStore(const std::string& path, sqlite3* db, bool onDisk, bool readOnly);
  void BeginTransaction() override;
  bool EndTransaction() override;
  bool Prepare();
  void Finalize();
  // Account entries an older build stored in the clear are sealed in place.
  void SealClearEntries();
  // Commits the pending changes in one transaction; on failure they stay pending (logged once).
  // `reopenNow`: ask a read-only file again at once rather than after a pause.
  void Flush(bool reopenNow = false);
  // Replaces a read-only connection by a writable one when the file can be written (again).
  bool Reopen(bool force);
  void NoteFailure(const std::string& why);
  bool Apply(const std::string& key, const std::optional<Value>& value);
  bool Change(const std::string& key, std::optional<Value> value);
  // The pending change of `key`, or the row on disk (none when the key is missing).
  std::optional<Value> Lookup(const std::string& key) const;
  template <typename T>
  T Read(const std::string& key, T fallback) const;

  std::string _path;
  SealedText _sealed;
  sqlite3* _db;
  bool _onDisk;
  bool _readOnly;
  bool _failing = false;
  mutable bool _readFailing = false;
  std::chrono::steady_clock::time_point _nextReopen{};
  Notice _notice = Notice::None;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  // Key -> value to write, or none for a delete; `_pendingClear` empties the table first.
  std::map<std::string, std::optional<Value>> _pending;
  bool _pendingClear = false;
  // Open transactions: changes wait in `_pending` until the outermost one ends.
  int _transactions = 0;
};

}  // namespace platform
