#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"

namespace platform {
using engine::Log;
using engine::StoreValue;
namespace fs = std::filesystem;

std::string DefaultStoreFile() { return engine::Paths::UserData() + "/prefs.sqlite"; }

namespace {

enum class Kind { String = 0, Int = 1, Float = 2 };

// What a failed step says about the file.
enum class Failure {
  None,
  Damaged,  // SQLite reads it as not a database, or as corrupt
  Locked,   // another connection holds a lock
  Other,    // anything else: permissions, a full disk, I/O errors, no such folder
};

Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Failure::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Failure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Locked;
    default: return Failure::Other;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A file name as the path of an SQLite URI: all but unreserved characters and '/' escaped.
std::string UriPath(const std::string& file) {
  std::string out;
  for (unsigned char c : file) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Stamp() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// Runs `sql` to its first row or its end; `text` (when given) gets the row's first column
// and `error` SQLite's message when it failed. Returns the step's result code.
int RunOnce(sqlite3* db, const char* sql, std::string* text, std::string& error) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && text) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      *text = t ? t : "";
    }
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc;
}

// The value in columns `kindColumn` and `kindColumn + 1` of the current row.
std::optional<StoreValue> ValueOf(sqlite3_stmt* st, int kindColumn) {
  switch (static_cast<Kind>(sqlite3_column_int(st, kindColumn))) {
    case Kind::String: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, kindColumn + 1));
      return StoreValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, kindColumn + 1))));
    }
    case Kind::Int: {
      // An integer another program wrote past 32 bits is held at the nearer end, not cut.
      const sqlite3_int64 v = sqlite3_column_int64(st, kindColumn + 1);
      return StoreValue(static_cast<int32_t>(std::clamp<sqlite3_int64>(v, INT32_MIN, INT32_MAX)));
    }
    case Kind::Float: return StoreValue(static_cast<float>(sqlite3_column_double(st, kindColumn + 1)));
  }
  return std::nullopt;
}

template <typename T>
std::optional<T> As(const std::optional<StoreValue>& v) {
  if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
  return std::nullopt;
}

constexpr const char* kMemoryOnly = "progress is kept in memory only for this run";

}  // namespace

struct SqliteStore::Attempt {
  Failure failure = Failure::None;
  std::string why;  // the failed step and SQLite's message
};

SqliteStore::SqliteStore(const std::string& file) : SqliteStore(file, Options{}) {}

SqliteStore::SqliteStore(const std::string& file, Options options) : file_(file), options_(options) { OpenStore(); }

SqliteStore::~SqliteStore() {
  if (mode_ == Mode::ReadWrite && !Flush()) {
    Log::Errorf("store: closing ", file_, " with values that could not be written; they are lost");
  } else if (mode_ != Mode::ReadWrite && memoryChanged_) {
    Log::Errorf("store: the progress of this run was not saved: ", file_,
                mode_ == Mode::ReadOnly ? " could only be read" : " could not be opened");
  }
  CloseDb();
}

void SqliteStore::CloseDb() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteStore::Fault(const std::string& message) {
  fault_ = message;
  Log::Error(message);
}

void SqliteStore::OpenStore() {
  const fs::path path(file_);
  const std::string dir = path.parent_path().string();
  std::error_code ec;
  if (!dir.empty() && !engine::Paths::EnsureDir(dir)) {
    Fault("store: " + dir + (Exists(dir) ? " is not a folder" : " cannot be made as a folder") + ", so " + file_ +
          " cannot be used; " + kMemoryOnly);
    return;
  }
  if (fs::is_directory(path, ec)) {
    Fault("store: " + file_ + " is a folder, not a store file; it is left as it is and " + kMemoryOnly);
    return;
  }

  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (Exists(file_ + suffix)) journalsFound_.insert(suffix);

  // A lock is another program at work on the file (a backup, a second copy of the game):
  // wait for it rather than take the file for broken.
  const auto start = std::chrono::steady_clock::now();
  Attempt attempt = TryOpenForWriting();
  for (bool told = false; attempt.failure == Failure::Locked;) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (waited.count() >= options_.openWaitMs) break;
    if (!told) Log::Warningf("store: ", file_, " is locked by another program; waiting for it");
    told = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    attempt = TryOpenForWriting();
  }
  if (attempt.failure == Failure::None) {
    mode_ = Mode::ReadWrite;
    return;
  }

  if (attempt.failure == Failure::Damaged) {
    std::string aside, why;
    if (!MoveAside(aside, why)) {
      Fault("store: " + file_ + " is damaged (" + attempt.why + ") and cannot be moved aside (" + why +
            "); it is left as it is and " + kMemoryOnly);
      return;
    }
    const Attempt fresh = TryOpenForWriting();
    if (fresh.failure != Failure::None) {
      Fault("store: " + file_ + " is damaged (" + attempt.why + ") and was moved aside to " + aside +
            ", but a fresh store cannot be made (" + fresh.why + "); " + kMemoryOnly);
      return;
    }
    mode_ = Mode::ReadWrite;
    Log::Errorf("store: ", file_, " is damaged (", attempt.why, "); it was moved aside to ", aside,
                " (its -wal and -shm files beside it, if any) and a fresh store was made");
    return;
  }

  // Locked for too long, or not writable: the file stays exactly as it is; read what it holds.
  std::string readWhy;
  if (Exists(file_) && ReadIntoMemory(readWhy)) {
    mode_ = Mode::ReadOnly;
    Fault("store: " + file_ + " cannot be written (" + attempt.why + "); its progress was read, it is left as it is and " +
          kMemoryOnly);
    return;
  }
  Fault("store: " + file_ + " cannot be opened (" + attempt.why + (readWhy.empty() ? "" : "; reading: " + readWhy) +
        "); it is left as it is and " + kMemoryOnly);
}

SqliteStore::Attempt SqliteStore::TryOpenForWriting() {
  Attempt a;
  auto fail = [&](int rc, const std::string& step, const std::string& error) {
    a.failure = Classify(rc) == Failure::None ? Failure::Other : Classify(rc);
    a.why = step + ": " + error;
    CloseDb();
    return a;
  };
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "open", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // Closing the last connection folds the -wal into the file and deletes it: a file that
  // fails below must keep its journals as they are.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite opens a write-protected file for reading only, without an error.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "open", "the file is write-protected");

  std::string error, text;
  rc = RunOnce(db_, "PRAGMA journal_mode=WAL", &text, error);
  if (rc != SQLITE_ROW) return fail(rc, "journal mode", error);
  // The mode stays as it was when the journal cannot be made beside the file.
  if (text != "wal") return fail(SQLITE_CANTOPEN, "journal mode", "no write-ahead journal can be made (mode " + text + ")");
  rc = RunOnce(db_, "PRAGMA synchronous=FULL", nullptr, error);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(rc, "synchronous", error);
  // quick_check reads every page: a damaged file fails here, one row per fault found.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(3)", -1, &check, nullptr);
  text.clear();
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) break;
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    text += (text.empty() ? "" : "; ") + std::string(row ? row : "");
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return fail(rc, "quick_check", error);
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text != "ok") return fail(SQLITE_CORRUPT, "quick_check", text);
  rc = RunOnce(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)", nullptr, error);
  if (rc != SQLITE_DONE) return fail(rc, "making the table", error);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return a;
}

bool SqliteStore::ReadIntoMemory(std::string& why) {
  // Without a journal beside it the main file holds everything: it is read on its own
  // ("immutable"), which makes no -wal or -shm beside it. With a journal, a plain read-only
  // open reads it too; in a folder that cannot be written SQLite may not be able to make the
  // -shm it needs for that, and then the main file alone is the best that can be read.
  std::error_code ec;
  const bool journal = Exists(file_ + "-wal") && fs::file_size(file_ + "-wal", ec) > 0;
  const std::string uri = "file:" + UriPath(file_);
  for (const bool immutable : {!journal, true}) {
    const std::string name = immutable ? uri + "?immutable=1" : uri;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::map<std::string, StoreValue> values;
    std::string error, tables;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, std::min(options_.busyTimeoutMs, 1000));
      rc = RunOnce(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", &tables, error);
    }
    if (rc == SQLITE_ROW && tables != "0") {
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
          const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          if (auto v = ValueOf(st, 1); key && v) values[key] = *v;
        }
      }
      if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
      sqlite3_finalize(st);
    } else if (rc == SQLITE_ROW) {
      rc = SQLITE_DONE;  // a database without the table: an empty store
    }
    if (rc != SQLITE_DONE && error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db) sqlite3_close(db);
    if (rc == SQLITE_DONE) {
      memory_ = std::move(values);
      if (immutable && journal)
        Log::Errorf("store: ", file_, "-wal cannot be read here; what was read is from before the changes it holds");
      return true;
    }
    why = error;
  }
  return false;
}

bool SqliteStore::MoveAside(std::string& aside, std::string& why) {
  const std::string base = file_ + ".broken-" + Stamp();
  aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // SQLite finds a database's journals by its name plus these endings: renamed alongside, the
  // moved file opens with everything it held. A journal left behind would be played into the
  // fresh store, so when one cannot be moved everything goes back.
  std::vector<std::string> moved;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!Exists(file_ + suffix)) continue;
    if (!journalsFound_.count(suffix)) {
      fs::remove(file_ + suffix, ec);  // made by the failed open, not part of the damaged store
      continue;
    }
    fs::rename(file_ + suffix, aside + suffix, ec);
    if (ec) {
      why = std::string("its ") + suffix + " file cannot be moved: " + ec.message();
      std::error_code ignored;
      for (const auto& s : moved) fs::rename(aside + s, file_ + s, ignored);
      fs::rename(aside, file_, ignored);
      return false;
    }
    moved.emplace_back(suffix);
  }
  return true;
}

std::optional<StoreValue> SqliteStore::Lookup(const std::string& key) {
  if (mode_ != Mode::ReadWrite) {
    auto it = memory_.find(key);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (pendingDeleteAll_) return std::nullopt;
  return ReadFromFile(key);
}

std::optional<StoreValue> SqliteStore::ReadFromFile(const std::string& key) {
  sqlite3_stmt* st = nullptr;
  std::optional<StoreValue> v;
  int rc = sqlite3_prepare_v2(db_, "SELECT kind, value FROM kv WHERE key = ?", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) v = ValueOf(st, 0);
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    const std::string error = sqlite3_errmsg(db_);
    // What the game writes next may be built on this missing value: keep the file as it is.
    if (!readFault_)
      Fault("store: reading '" + key + "' from " + file_ + " failed (" + error +
            "); the file is not written again in this run and " + kMemoryOnly);
    readFault_ = true;
  }
  sqlite3_finalize(st);
  return v;
}

void SqliteStore::Put(const std::string& key, std::optional<StoreValue> value) {
  if (mode_ != Mode::ReadWrite) {
    if (value) memory_[key] = std::move(*value);
    else memory_.erase(key);
    memoryChanged_ = true;
    return;
  }
  pending_[key] = std::move(value);
}

bool SqliteStore::Flush() {
  if (mode_ != Mode::ReadWrite) return false;
  if (pending_.empty() && !pendingDeleteAll_) return true;
  if (readFault_) return false;
  // Everything not yet stored goes in one transaction: it is all in the file, or none of it.
  std::string error;
  auto exec = [&](const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
  };
  bool ok = exec("BEGIN IMMEDIATE") && (!pendingDeleteAll_ || exec("DELETE FROM kv"));
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  if (ok) {
    ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?, ?, ?)", -1, &put, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    if (!ok) error = sqlite3_errmsg(db_);
  }
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st = it->second ? put : del;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto& v = it->second) {
      if (const auto* s = std::get_if<std::string>(&*v)) {
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::String));
        sqlite3_bind_text(st, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else if (const auto* i = std::get_if<int32_t>(&*v)) {
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int64(st, 3, *i);
      } else {
        sqlite3_bind_int(st, 2, static_cast<int>(Kind::Float));
        sqlite3_bind_double(st, 3, std::get<float>(*v));
      }
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      ok = false;
    }
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  ok = ok && exec("COMMIT");
  if (!ok) {
    const int code = sqlite3_extended_errcode(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // While another program holds the store, later writes wait only briefly: the game must
    // not stall at every change, and what is not stored now is tried again next time.
    if (Classify(code) == Failure::Locked) sqlite3_busy_timeout(db_, std::min(options_.busyTimeoutMs, 250));
    std::string keys;
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    if (pendingDeleteAll_) keys += keys.empty() ? "deleting every key" : " after deleting every key";
    writeFailing_ = true;
    Fault("store: writing " + keys + " to " + file_ + " failed (" + error +
          "); kept in memory and tried again with the next write");
    return false;
  }
  pending_.clear();
  pendingDeleteAll_ = false;
  if (writeFailing_) {
    writeFailing_ = false;
    fault_.clear();
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    Log::Errorf("store: ", file_, " takes writes again; everything kept in memory is stored");
  }
  return true;
}

std::optional<std::string> SqliteStore::GetString(const std::string& key) { return As<std::string>(Lookup(key)); }
std::optional<int32_t> SqliteStore::GetInt(const std::string& key) { return As<int32_t>(Lookup(key)); }
std::optional<float> SqliteStore::GetFloat(const std::string& key) { return As<float>(Lookup(key)); }

void SqliteStore::SetString(const std::string& key, const std::string& value) {
  Put(key, StoreValue(value));
  Flush();
}

void SqliteStore::SetInt(const std::string& key, int32_t value) {
  Put(key, StoreValue(value));
  Flush();
}

void SqliteStore::SetFloat(const std::string& key, float value) {
  Put(key, StoreValue(value));
  Flush();
}

void SqliteStore::SetMany(const engine::StoreBatch& values) {
  for (const auto& [key, value] : values) Put(key, value);
  Flush();
}

bool SqliteStore::HasKey(const std::string& key) { return Lookup(key).has_value(); }

void SqliteStore::DeleteKey(const std::string& key) {
  Put(key, std::nullopt);
  Flush();
}

void SqliteStore::DeleteAll() {
  if (mode_ != Mode::ReadWrite) {
    memory_.clear();
    memoryChanged_ = true;
    return;
  }
  pending_.clear();
  pendingDeleteAll_ = true;
  Flush();
}

// Every write is already durable (synchronous=FULL); this retries what failed and folds the
// journal back into the file.
void SqliteStore::Save() {
  if (mode_ == Mode::ReadWrite && Flush())
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqliteStore::CanSave() const {
  return mode_ == Mode::ReadWrite && pending_.empty() && !pendingDeleteAll_ && !readFault_;
}

}  // namespace platform
