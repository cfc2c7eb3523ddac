#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace platform {
namespace {

const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

// Opens the file and proves it is a readable store; null (logged) when it is not.
sqlite3* OpenChecked(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    char* error = nullptr;
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM prefs;", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      Log::Error("store: " + path + " is not a readable store: " + (error ? error : sqlite3_errstr(rc)));
      sqlite3_free(error);
    }
  } else {
    Log::Error("store: cannot open " + path + ": " + sqlite3_errstr(rc));
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

void MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Error("store: cannot move " + path + " aside: " + error.message());
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::rename(path + suffix, aside + suffix, error);
  Log::Warn("store: moved the unreadable store to " + aside + " and started a fresh one");
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  bool onDisk = true;
  sqlite3* db = OpenChecked(path);
  if (!db && std::filesystem::exists(path)) {
    MoveAside(path);
    db = OpenChecked(path);
  }
  if (!db) {
    Log::Error("store: keeping preferences in memory only for this run");
    onDisk = false;
    db = OpenChecked(":memory:");
  }
  auto store = std::unique_ptr<SqliteStore>(new SqliteStore(db, onDisk));
  if (!store->Prepare()) Log::Error("store: cannot prepare statements");
  return store;
}

SqliteStore::SqliteStore(sqlite3* db, bool onDisk) : _db(db), _onDisk(onDisk) {}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(_select);
  sqlite3_finalize(_upsert);
  sqlite3_finalize(_delete);
  sqlite3_close(_db);
}

bool SqliteStore::Prepare() {
  return sqlite3_prepare_v2(_db, "SELECT kind, value FROM prefs WHERE key = ?1;", -1, &_select, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db,
                            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;",
                            -1, &_upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1;", -1, &_delete, nullptr) == SQLITE_OK;
}

template <typename Read>
bool SqliteStore::ReadRow(const std::string& key, Kind kind, Read read) const {
  if (!_select) return false;
  sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(_select) == SQLITE_ROW && sqlite3_column_int(_select, 0) == kind;
  if (found) read(_select);
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return found;
}

int SqliteStore::GetInt(const std::string& key, int fallback) const {
  ReadRow(key, KindInt, [&](sqlite3_stmt* s) { fallback = sqlite3_column_int(s, 1); });
  return fallback;
}

float SqliteStore::GetFloat(const std::string& key, float fallback) const {
  ReadRow(key, KindFloat, [&](sqlite3_stmt* s) { fallback = static_cast<float>(sqlite3_column_double(s, 1)); });
  return fallback;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
  std::string value = fallback;
  ReadRow(key, KindString, [&](sqlite3_stmt* s) {
    const void* bytes = sqlite3_column_blob(s, 1);
    value.assign(static_cast<const char*>(bytes), bytes ? static_cast<size_t>(sqlite3_column_bytes(s, 1)) : 0);
  });
  return value;
}

bool SqliteStore::Write(const std::string& key, Kind kind, const void* value) {
  if (!_upsert) return false;
  sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(_upsert, 2, kind);
  switch (kind) {
    case KindInt: sqlite3_bind_int(_upsert, 3, *static_cast<const int*>(value)); break;
    case KindFloat: sqlite3_bind_double(_upsert, 3, *static_cast<const float*>(value)); break;
    case KindString: {
      const auto& text = *static_cast<const std::string*>(value);
      sqlite3_bind_blob(_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
  }
  int rc = sqlite3_step(_upsert);
  sqlite3_reset(_upsert);
  sqlite3_clear_bindings(_upsert);
  if (rc != SQLITE_DONE) {
    Log::Error("store: cannot write " + key + ": " + sqlite3_errmsg(_db));
    return false;
  }
  return true;
}

bool SqliteStore::SetInt(const std::string& key, int value) { return Write(key, KindInt, &value); }
bool SqliteStore::SetFloat(const std::string& key, float value) { return Write(key, KindFloat, &value); }
bool SqliteStore::SetString(const std::string& key, const std::string& value) { return Write(key, KindString, &value); }

bool SqliteStore::HasKey(const std::string& key) const {
  if (!_select) return false;
  sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(_select) == SQLITE_ROW;
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return found;
}

void SqliteStore::DeleteKey(const std::string& key) {
  if (!_delete) return;
  sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(_delete) != SQLITE_DONE) Log::Error("store: cannot delete " + key + ": " + sqlite3_errmsg(_db));
  sqlite3_reset(_delete);
  sqlite3_clear_bindings(_delete);
}

void SqliteStore::DeleteAll() {
  if (sqlite3_exec(_db, "DELETE FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Error(std::string("store: cannot clear: ") + sqlite3_errmsg(_db));
}

void SqliteStore::Save() { sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

}  // namespace platform
