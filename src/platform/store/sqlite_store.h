// The key-value store kept in an SQLite file (WAL journal, every write durable on return).
//
// Opening never throws the player's progress away for a passing reason:
// - a store locked by another program is waited for (busy timeout) and tried again;
// - only a file that SQLite reports as not a database, or as damaged (also after
//   `PRAGMA quick_check`), is moved aside to `<file>.broken-<stamp>`, its `-wal` and `-shm`
//   renamed alongside, and a fresh store is made;
// - a store that can be read but not written (a write-protected file or folder, a full disk)
//   is read into memory and left as it is;
// - a store that cannot be opened at all is left as it is and the run keeps values in memory.
// A write that fails is kept in memory, written to the error log and tried again with the
// next write; `CanSave` is false until the file holds everything again.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/kv_store.h"

struct sqlite3;

namespace platform {

class SqliteStore : public engine::KeyValueStore {
 public:
  struct Options {
    int busyTimeoutMs = 5000;  // how long one statement waits for another program's lock
    int openWaitMs = 15000;    // how long opening keeps trying while the store is locked
  };
  enum class Mode {
    ReadWrite,   // the file is open and takes writes
    ReadOnly,    // the file was read into memory; it could not be opened for writing
    MemoryOnly,  // the file could not be read; values live in memory for this run
  };

  // Opens (or makes) the store file.
  explicit SqliteStore(const std::string& file);
  SqliteStore(const std::string& file, Options options);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  Mode StoreMode() const { return mode_; }
  bool IsOpen() const { return mode_ == Mode::ReadWrite; }
  const std::string& File() const { return file_; }
  const std::string& LastFault() const { return fault_; }  // the latest fault, empty when none

  std::optional<std::string> GetString(const std::string& key) override;
  std::optional<int32_t> GetInt(const std::string& key) override;
  std::optional<float> GetFloat(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetMany(const engine::StoreBatch& values) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  bool CanSave() const override;

 private:
  struct Attempt;  // the outcome of one try at opening
  void OpenStore();
  Attempt TryOpenForWriting();
  bool ReadIntoMemory(std::string& why);
  bool MoveAside(std::string& aside, std::string& why);
  void Fault(const std::string& message);
  std::optional<engine::StoreValue> Lookup(const std::string& key);
  std::optional<engine::StoreValue> ReadFromFile(const std::string& key);
  void Put(const std::string& key, std::optional<engine::StoreValue> value);
  bool Flush();
  void CloseDb();

  std::string file_;
  Options options_;
  Mode mode_ = Mode::MemoryOnly;
  sqlite3* db_ = nullptr;
  std::string fault_;
  std::set<std::string> journalsFound_;  // the file's journals that were there before opening
  // ReadOnly and MemoryOnly: every value of the store.
  std::map<std::string, engine::StoreValue> memory_;
  bool memoryChanged_ = false;  // something was written that the file will never hold
  // ReadWrite: writes the file does not hold yet (nullopt: deleted); reads look here first.
  std::map<std::string, std::optional<engine::StoreValue>> pending_;
  bool pendingDeleteAll_ = false;
  bool writeFailing_ = false;  // the last write failed; later writes wait less for a lock
  bool readFault_ = false;     // a read failed: the file is no longer written this run
};

// Default store file in the user's data folder.
std::string DefaultStoreFile();

}  // namespace platform
