#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/store/web/browser_files.h"
#endif

namespace platform {
namespace {

const char* kSchema =
#ifdef __EMSCRIPTEN__
    // The browser has no shared memory between programs: the journal's index stays in this one.
    "PRAGMA locking_mode=EXCLUSIVE;"
#endif
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    // A replaced or deleted value leaves no old bytes in the file (the account entries sealed on open).
    "PRAGMA secure_delete=ON;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

// How long an open waits for a file another program holds.
constexpr int kWaitMs = 2000;

enum Kind { KindInt = 1, KindFloat = 2, KindString = 3 };

// The account entries of a currency (currency id + "CashOutEMail1" / "CashOutEMail2"), the phone
// order's delivery (+ "CashOutName" / "CashOutAddress" / "CashOutPhone") and the redemption
// submission waiting for its answer, which holds them: personal data the store needs to keep, never
// in the clear.
bool IsPersonal(std::string_view key) {
  if (key.starts_with("JexWaitingReview_")) return true;
  for (std::string_view suffix :
       {"CashOutEMail1", "CashOutEMail2", "CashOutName", "CashOutAddress", "CashOutPhone"})
    if (key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix) return true;
  return false;
}

std::string KeyFileOf(const std::string& path) {
  return std::filesystem::path(path).replace_extension(".key").string();
}

// How an attempt to open the file ended.
enum class Outcome { Ok, Damaged, Refused };

struct Opened {
  sqlite3* db = nullptr;
  Outcome outcome = Outcome::Refused;
  int code = SQLITE_OK;
  std::string why;
};

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// A refusal the player can only mend outside the game: the folder or file may not be written.
bool IsPermission(int code) {
  code &= 0xff;
  return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
}

// The first problem PRAGMA quick_check finds; its SQLite code, SQLITE_CORRUPT when the check fails.
int QuickCheck(sqlite3* db, std::string& problem) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      problem = text ? reinterpret_cast<const char*>(text) : "";
      rc = problem == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
  }
  if (rc != SQLITE_OK && rc != SQLITE_CORRUPT) problem = sqlite3_errmsg(db);
  sqlite3_finalize(check);
  return rc;
}

Opened Finish(sqlite3* db, int rc, std::string why) {
  Opened opened;
  opened.code = rc;
  if (rc == SQLITE_OK) {
    opened.db = db;
    opened.outcome = Outcome::Ok;
    return opened;
  }
  opened.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Refused;
  opened.why = why.empty() ? sqlite3_errstr(rc) : std::move(why);
  // Closing would copy the journal into the file; a damaged file is moved aside as it was found.
  if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  return opened;
}

// Opens the file for reading and writing and proves it is a sound store. `waitMs`: how long a file
// another program holds is waited for.
Opened OpenWritable(const std::string& path, int waitMs) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Finish(db, rc, "");
  sqlite3_busy_timeout(db, waitMs);
  std::string why;
  rc = QuickCheck(db, why);
  if (rc == SQLITE_OK) {
    char* error = nullptr;
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &error);
    if (error) why = error;
    sqlite3_free(error);
  }
#ifdef __EMSCRIPTEN__
  // Every commit is copied to the browser's storage at the end of its frame.
  sqlite3_commit_hook(
      db,
      [](void*) {
        BrowserFiles::MarkChanged();
        return 0;
      },
      nullptr);
#endif
  // SQLite falls back to reading a file it may not write; that is no writable store.
  if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
    rc = SQLITE_READONLY;
    why = "the file is read-only";
  }
  return Finish(db, rc, why);
}

// "file:" URI of a path, for the immutable read of a folder where not even the journal's index
// can be made.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789abcdef";
      uri += '%';
      uri += hex[(c >> 4) & 0xf];
      uri += hex[c & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

Opened OpenReadOnly(const std::string& path) {
  Opened last;
  for (bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    std::string name = immutable ? ImmutableUri(path) : path;
    int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
      // Right after the writable open waited in vain.
      sqlite3_busy_timeout(db, 250);
      rc = QuickCheck(db, why);
    }
    last = Finish(db, rc, why);
    // An immutable read of a file another process is writing may see torn pages: no proof of damage.
    if (immutable && last.outcome == Outcome::Damaged) last.outcome = Outcome::Refused;
    if (last.outcome != Outcome::Refused) return last;
  }
  return last;
}

bool MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Error("store: cannot move " + path + " aside: " + error.message());
    return false;
  }
  // The journal and its index belong to the moved file: left behind they would be read into the
  // fresh store, and the moved copy would not open where it lies.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!std::filesystem::exists(path + suffix, error)) continue;
    std::filesystem::rename(path + suffix, aside + suffix, error);
    if (error) Log::Error("store: cannot move " + path + suffix + " aside: " + error.message());
  }
  Log::Warn("store: moved the unreadable store to " + aside + " and started a fresh one");
  return true;
}

// One entry read out of a damaged file, its value as SQLite gave it (sealed entries stay sealed).
struct Rescued {
  int kind = 0;
  sqlite3_value* value = nullptr;
};
using RescuedRows = std::map<std::string, Rescued>;

void Free(RescuedRows& rows) {
  for (auto& [key, row] : rows) sqlite3_value_free(row.value);
  rows.clear();
}

// Reads (key, kind, value) rows from `select` into `rows` until it ends or fails.
void TakeRows(sqlite3_stmt* select, RescuedRows& rows) {
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(select, 0);
    if (!key || rows.contains(reinterpret_cast<const char*>(key))) continue;
    rows[reinterpret_cast<const char*>(key)] = {sqlite3_column_int(select, 1),
                                                sqlite3_value_dup(sqlite3_column_value(select, 2))};
  }
}

// The entries a damaged file still gives: the table read in order until the damage, then each
// row the key index names, looked up by its row id one at a time, so a damaged table page loses
// only its own rows and a damaged index loses none.
RescuedRows Rescue(const std::string& path) {
  RescuedRows rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* table = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs NOT INDEXED;", -1, &table, nullptr);
  TakeRows(table, rows);
  sqlite3_finalize(table);
  sqlite3_stmt* index = nullptr;
  sqlite3_stmt* byId = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1;", -1, &index,
                     nullptr);
  sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs WHERE rowid = ?;", -1, &byId, nullptr);
  while (index && byId && sqlite3_step(index) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(index, 0);
    if (!key || rows.contains(reinterpret_cast<const char*>(key))) continue;
    sqlite3_reset(byId);
    sqlite3_bind_int64(byId, 1, sqlite3_column_int64(index, 1));
    TakeRows(byId, rows);
  }
  sqlite3_finalize(index);
  sqlite3_finalize(byId);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  return rows;
}

// Writes the rescued entries into the fresh store in one transaction; false when it failed.
bool Restore(sqlite3* db, const RescuedRows& rows) {
  if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* insert = nullptr;
  bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?);", -1,
                               &insert, nullptr) == SQLITE_OK;
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, it->second.kind);
    sqlite3_bind_value(insert, 3, it->second.value);
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  return ok;
}

// A file of no bytes beside the key of its sealed entries: a store that was written once and lost
// its content, not a first run.
bool EmptyBesideItsKey(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 &&
         !error && std::filesystem::exists(KeyFileOf(path), error);
}

sqlite3* OpenMemory() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  return db;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  Notice notice = Notice::None;
  Opened opened;
  if (EmptyBesideItsKey(path)) {
    Log::Error("store: " + path + " is empty beside its key: the saved progress is gone");
    notice = Notice::ProgressUnreadable;
    opened = MoveAside(path) ? OpenWritable(path, kWaitMs) : Opened{};
  } else {
    opened = OpenWritable(path, kWaitMs);
  }
  RescuedRows rescued;
  if (opened.outcome == Outcome::Damaged) {
    Log::Error("store: " + path + " is damaged: " + opened.why);
    notice = Notice::ProgressUnreadable;
    rescued = Rescue(path);
    if (MoveAside(path)) opened = OpenWritable(path, kWaitMs);
  }
  if (opened.outcome == Outcome::Ok && !rescued.empty()) {
    if (Restore(opened.db, rescued)) {
      Log::Warn("store: rescued " + std::to_string(rescued.size()) +
                " readable entries of the damaged store into the fresh one");
      notice = Notice::ProgressRescued;
    } else {
      Log::Error(std::string("store: cannot write the rescued entries: ") + sqlite3_errmsg(opened.db));
    }
  }
  Free(rescued);
  if (opened.outcome == Outcome::Ok) {
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, opened.db, true, false));
    store->_notice = notice;
    store->SealClearEntries();
    return store;
  }

  // Not damaged, only refused (full disk, busy, read-only): keep the file and serve what it holds.
  Log::Error("store: cannot open " + path + " for writing: " + opened.why);
  const bool permission = IsPermission(opened.code);
  std::error_code error;
  if (notice == Notice::None && std::filesystem::exists(path, error)) {
    Opened reading = OpenReadOnly(path);
    if (reading.outcome == Outcome::Ok) {
      Log::Warn("store: serving what " + path + " holds; changes are kept in memory until it can be written");
      auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, reading.db, true, true));
      if (permission) store->_notice = Notice::CannotSave;
      return store;
    }
    Log::Error("store: cannot read " + path + " either: " + reading.why);
    if (reading.outcome == Outcome::Damaged) {
      notice = Notice::ProgressUnreadable;
    } else {
      // Busy or locked for now: nothing stored can be shown yet, but the changes wait for the file.
      Log::Warn("store: changes are kept in memory until " + path + " can be opened");
      auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, OpenMemory(), true, true));
      if (permission) store->_notice = Notice::CannotSave;
      return store;
    }
  }
  Log::Error("store: keeping preferences in memory only for this run");
  auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, OpenMemory(), false, false));
  store->_notice = notice != Notice::None ? notice : permission ? Notice::CannotSave : Notice::None;
  return store;
}

SqliteStore::SqliteStore(const std::string& path, sqlite3* db, bool onDisk, bool readOnly)
    : _path(path),
      _sealed(SealedText::WithKeyFile(KeyFileOf(path))),
      _db(db),
      _onDisk(onDisk),
      _readOnly(readOnly) {
  // A read-only view of a file without the table (a store never written) reads as empty.
  if (!Prepare() && !readOnly) Log::Error("store: cannot prepare statements");
}

SqliteStore::~SqliteStore() {
  Flush(true);
  if (PendingChanges() > 0)
    Log::Error("store: " + std::to_string(PendingChanges()) + " changes could not be saved to " + _path);
  Finalize();
  sqlite3_close(_db);
}

bool SqliteStore::Prepare() {
  return sqlite3_prepare_v2(_db, "SELECT kind, value FROM prefs WHERE key = ?1;", -1, &_select, nullptr) ==
             SQLITE_OK &&
         sqlite3_prepare_v2(_db,
                            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                            -1, &_upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1;", -1, &_delete, nullptr) == SQLITE_OK;
}

void SqliteStore::SealClearEntries() {
  sqlite3_stmt* select = nullptr;
  const char* sql = "SELECT key, value FROM prefs WHERE kind = 3 AND key LIKE '%CashOutEMail_';";
  if (sqlite3_prepare_v2(_db, sql, -1, &select, nullptr) != SQLITE_OK) return;
  std::map<std::string, std::string> clear;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const void* bytes = sqlite3_column_blob(select, 1);
    const auto size = static_cast<size_t>(bytes ? sqlite3_column_bytes(select, 1) : 0);
    std::string value(static_cast<const char*>(bytes), size);
    if (key && IsPersonal(key) && !SealedText::IsSealed(value)) clear[key] = std::move(value);
  }
  sqlite3_finalize(select);
  if (clear.empty()) return;
  for (const auto& [key, value] : clear) _pending[key] = _sealed.Seal(value);
  Flush();
  // The clear pages leave the journal too.
  sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  Log::Info("store: sealed " + std::to_string(clear.size()) + " account entries stored in the clear");
}

void SqliteStore::Finalize() {
  for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
}

bool SqliteStore::Reopen(bool force) {
  // A read-only folder is asked again now and then, not on every change.
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < _nextReopen) return false;
  _nextReopen = now + std::chrono::seconds(5);
  // A short wait: the next change asks again.
  Opened opened = OpenWritable(_path, 100);
  if (opened.outcome != Outcome::Ok) return false;
  Finalize();
  sqlite3_close(_db);
  _db = opened.db;
  sqlite3_busy_timeout(_db, kWaitMs);
  _readOnly = false;
  if (!Prepare()) Log::Error("store: cannot prepare statements");
  Log::Info("store: " + _path + " can be written again");
  return true;
}

std::optional<SqliteStore::Value> SqliteStore::Lookup(const std::string& key) const {
  if (auto it = _pending.find(key); it != _pending.end()) return it->second;
  if (_pendingClear || !_select) return std::nullopt;
  sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Value> value;
  const int rc = sqlite3_step(_select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE && !_readFailing) {
    // Logged once: a store that fails one read fails them all.
    Log::Error("store: cannot read " + key + " from " + _path + ": " + sqlite3_errmsg(_db) +
               "; reading defaults");
    _readFailing = true;
  }
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_int(_select, 0)) {
      case KindInt: value = sqlite3_column_int(_select, 1); break;
      case KindFloat: value = static_cast<float>(sqlite3_column_double(_select, 1)); break;
      case KindString: {
        const void* bytes = sqlite3_column_blob(_select, 1);
        size_t size = bytes ? static_cast<size_t>(sqlite3_column_bytes(_select, 1)) : 0;
        value = std::string(static_cast<const char*>(bytes), size);
        break;
      }
      default: break;
    }
  }
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return value;
}

template <typename T>
T SqliteStore::Read(const std::string& key, T fallback) const {
  std::optional<Value> value = Lookup(key);
  const T* held = value ? std::get_if<T>(&*value) : nullptr;
  return held ? *held : fallback;
}

int SqliteStore::GetInt(const std::string& key, int fallback) const { return Read(key, fallback); }
float SqliteStore::GetFloat(const std::string& key, float fallback) const { return Read(key, fallback); }
std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
  std::string text = Read(key, fallback);
  // An account entry stored before entries were sealed reads as it is, and is sealed when next written.
  if (!IsPersonal(key) || !SealedText::IsSealed(text)) return text;
  if (auto clear = _sealed.Open(text)) return *clear;
  Log::Warn("store: " + key + " does not open with this install's key; reading it as empty");
  return "";
}
bool SqliteStore::HasKey(const std::string& key) const { return Lookup(key).has_value(); }

bool SqliteStore::Apply(const std::string& key, const std::optional<Value>& value) {
  sqlite3_stmt* statement = value ? _upsert : _delete;
  if (!statement) return false;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (value) {
    if (const int* number = std::get_if<int>(&*value)) {
      sqlite3_bind_int(statement, 2, KindInt);
      sqlite3_bind_int(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&*value)) {
      sqlite3_bind_int(statement, 2, KindFloat);
      sqlite3_bind_double(statement, 3, *real);
    } else if (const std::string* text = std::get_if<std::string>(&*value)) {
      sqlite3_bind_int(statement, 2, KindString);
      sqlite3_bind_blob(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    }
  }
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

void SqliteStore::Flush(bool reopenNow) {
  if (PendingChanges() == 0) return;
  if (_readOnly && !Reopen(reopenNow)) {
    NoteFailure("it cannot be written");
    return;
  }
  bool ok = sqlite3_exec(_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && _pendingClear)
    ok = sqlite3_exec(_db, "DELETE FROM prefs;", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = _pending.begin(); ok && it != _pending.end(); ++it) ok = Apply(it->first, it->second);
  if (ok) ok = sqlite3_exec(_db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    std::string why = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    NoteFailure(why);
    return;
  }
  _pending.clear();
  _pendingClear = false;
  if (_failing) Log::Info("store: the changes kept in memory are saved to " + _path);
  _failing = false;
}

void SqliteStore::NoteFailure(const std::string& why) {
  if (!_failing)
    Log::Error("store: cannot save to " + _path + " (" + why +
               "); keeping the changes in memory and trying again on "
               "each change");
  _failing = true;
}

bool SqliteStore::Change(const std::string& key, std::optional<Value> value) {
  _pending[key] = std::move(value);
  if (_transactions == 0) Flush();
  return true;
}

void SqliteStore::BeginTransaction() { ++_transactions; }

bool SqliteStore::EndTransaction() {
  if (_transactions > 0 && --_transactions > 0) return true;
  Flush();
  return PendingChanges() == 0;
}

bool SqliteStore::SetInt(const std::string& key, int value) { return Change(key, value); }
bool SqliteStore::SetFloat(const std::string& key, float value) { return Change(key, value); }
bool SqliteStore::SetString(const std::string& key, const std::string& value) {
  return Change(key, IsPersonal(key) ? _sealed.Seal(value) : value);
}
void SqliteStore::DeleteKey(const std::string& key) { Change(key, std::nullopt); }

void SqliteStore::DeleteAll() {
  _pending.clear();
  _pendingClear = true;
  if (_transactions == 0) Flush();
}

void SqliteStore::Save() {
  // Half a transaction is never written.
  if (_transactions > 0) return;
  Flush(true);
  if (!_readOnly) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

PreferenceStore::Notice SqliteStore::TakeNotice() { return std::exchange(_notice, Notice::None); }

}  // namespace platform
