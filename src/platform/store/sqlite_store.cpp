#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/log.h"
#include "engine/paths.h"

namespace platform {
using engine::Log;

std::string DefaultStoreFile() { return engine::Paths::UserData() + "/prefs.sqlite"; }

SqliteStore::SqliteStore(const std::string& file) : file_(file) {
  if (!Open()) {
    MoveAside("it could not be opened as a store");
    if (!Open()) Log::Errorf("store: cannot create ", file_, "; progress is kept in memory only");
  }
}

SqliteStore::~SqliteStore() {
  if (db_) sqlite3_close(db_);
}

bool SqliteStore::Open() {
  const auto dir = std::filesystem::path(file_).parent_path();
  if (!dir.empty()) engine::Paths::EnsureDir(dir.string());
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // quick_check reads every page: a file that is not a database or is damaged fails here.
  bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL");
  if (ok) {
    sqlite3_stmt* st = Prepare("PRAGMA quick_check");
    ok = st && sqlite3_step(st) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
  }
  ok = ok && Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
  if (!ok) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  return ok;
}

void SqliteStore::MoveAside(const std::string& why) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::string aside = file_ + ".broken-" + stamp;
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file_ + suffix, ec);
  Log::Errorf("store: ", file_, " was moved aside to ", aside, " because ", why, "; a fresh store was made");
}

bool SqliteStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Errorf("store: ", sql, ": ", err ? err : "failed");
    sqlite3_free(err);
    return false;
  }
  return true;
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
    Log::Errorf("store: ", sqlite3_errmsg(db_));
    return nullptr;
  }
  return st;
}

void SqliteStore::Write(const std::string& key, Kind kind, const std::string* s, long long i, double f) {
  sqlite3_stmt* st = Prepare("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?, ?, ?)");
  if (!st) return;
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, static_cast<int>(kind));
  if (kind == Kind::String)
    sqlite3_bind_text(st, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  else if (kind == Kind::Int)
    sqlite3_bind_int64(st, 3, i);
  else
    sqlite3_bind_double(st, 3, f);
  if (sqlite3_step(st) != SQLITE_DONE) Log::Errorf("store: writing '", key, "' failed: ", sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

sqlite3_stmt* SqliteStore::Read(const std::string& key, Kind kind) {
  sqlite3_stmt* st = Prepare("SELECT value FROM kv WHERE key = ? AND kind = ?");
  if (!st) return nullptr;
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, static_cast<int>(kind));
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return st;
}

std::optional<std::string> SqliteStore::GetString(const std::string& key) {
  if (!db_) return fallback_.GetString(key);
  sqlite3_stmt* st = Read(key, Kind::String);
  if (!st) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  std::string v(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  sqlite3_finalize(st);
  return v;
}

std::optional<int32_t> SqliteStore::GetInt(const std::string& key) {
  if (!db_) return fallback_.GetInt(key);
  sqlite3_stmt* st = Read(key, Kind::Int);
  if (!st) return std::nullopt;
  const auto v = static_cast<int32_t>(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return v;
}

std::optional<float> SqliteStore::GetFloat(const std::string& key) {
  if (!db_) return fallback_.GetFloat(key);
  sqlite3_stmt* st = Read(key, Kind::Float);
  if (!st) return std::nullopt;
  const auto v = static_cast<float>(sqlite3_column_double(st, 0));
  sqlite3_finalize(st);
  return v;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
  if (!db_) return fallback_.SetString(key, value);
  Write(key, Kind::String, &value, 0, 0);
}

void SqliteStore::SetInt(const std::string& key, int32_t value) {
  if (!db_) return fallback_.SetInt(key, value);
  Write(key, Kind::Int, nullptr, value, 0);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
  if (!db_) return fallback_.SetFloat(key, value);
  Write(key, Kind::Float, nullptr, 0, value);
}

bool SqliteStore::HasKey(const std::string& key) {
  if (!db_) return fallback_.HasKey(key);
  sqlite3_stmt* st = Prepare("SELECT 1 FROM kv WHERE key = ?");
  if (!st) return false;
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool has = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  return has;
}

void SqliteStore::DeleteKey(const std::string& key) {
  if (!db_) return fallback_.DeleteKey(key);
  sqlite3_stmt* st = Prepare("DELETE FROM kv WHERE key = ?");
  if (!st) return;
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) Log::Errorf("store: deleting '", key, "' failed: ", sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

void SqliteStore::DeleteAll() {
  if (!db_) return fallback_.DeleteAll();
  Exec("DELETE FROM kv");
}

// Every write is already durable (synchronous=FULL); a checkpoint folds the journal back.
void SqliteStore::Save() {
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace platform
