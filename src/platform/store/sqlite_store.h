// The key-value store kept in an SQLite file (WAL journal, every write durable on return).
// A file that is not a database, or is damaged, is moved aside under a time-stamped name
// and a fresh store is made; a write that fails is logged and the game goes on.
#pragma once
#include <memory>
#include <string>

#include "engine/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore : public engine::KeyValueStore {
 public:
  // Opens (or makes) the store file; on failure the store keeps values in memory only.
  explicit SqliteStore(const std::string& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& File() const { return file_; }

  std::optional<std::string> GetString(const std::string& key) override;
  std::optional<int32_t> GetInt(const std::string& key) override;
  std::optional<float> GetFloat(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;

 private:
  enum class Kind { String = 0, Int = 1, Float = 2 };
  bool Open();
  void MoveAside(const std::string& why);
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void Write(const std::string& key, Kind kind, const std::string* s, long long i, double f);
  sqlite3_stmt* Read(const std::string& key, Kind kind);

  std::string file_;
  sqlite3* db_ = nullptr;
  engine::MemoryStore fallback_;  // used when the file cannot be opened at all
};

// Default store file in the user's data folder.
std::string DefaultStoreFile();

}  // namespace platform
