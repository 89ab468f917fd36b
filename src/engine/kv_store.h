// The key-value store: strings, 32-bit integers and floats by key, like a phone's preferences.
// `MemoryStore` serves tests; the SQLite store (platform/store) keeps a file in the user's
// data folder. Game code reaches the store the program installed through `Prefs`.
//
// A store never throws and never loses a value written in this run: what it cannot keep on
// disk it keeps in memory, writes the fault to the error log and answers false to `CanSave`,
// so the game can tell the player that progress is not being kept.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One stored value; the kind is part of it (an integer is not read back as a float).
using StoreValue = std::variant<std::string, int32_t, float>;
// Values written together by `SetMany`, in order.
using StoreBatch = std::vector<std::pair<std::string, StoreValue>>;

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::optional<std::string> GetString(const std::string& key) = 0;  // nullopt: absent or not a string
  virtual std::optional<int32_t> GetInt(const std::string& key) = 0;
  virtual std::optional<float> GetFloat(const std::string& key) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  // Writes all the values as one change: stored together or, when the write fails, none of
  // them (a later write retries them together).
  virtual void SetMany(const StoreBatch& values) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;  // flush; stores that write through may do nothing
  // False while something written may not be kept: the store runs from memory, its file could
  // only be read, or a write failed. Values written stay readable in this run either way.
  virtual bool CanSave() const { return true; }
};

class MemoryStore : public KeyValueStore {
 public:
  std::optional<std::string> GetString(const std::string& key) override;
  std::optional<int32_t> GetInt(const std::string& key) override;
  std::optional<float> GetFloat(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  void SetInt(const std::string& key, int32_t value) override { values_[key] = value; }
  void SetFloat(const std::string& key, float value) override { values_[key] = value; }
  void SetMany(const StoreBatch& values) override;
  bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  void Save() override {}
  // Every value with its key, for a store that keeps a memory copy of its file.
  const std::map<std::string, StoreValue>& Values() const { return values_; }

 private:
  std::map<std::string, StoreValue> values_;
};

// The installed store, with defaults on reads as the game uses them.
class Prefs {
 public:
  static void Install(std::shared_ptr<KeyValueStore> store);
  static KeyValueStore& Store();  // a memory store until one is installed
  static std::string GetString(const std::string& key, const std::string& def = "");
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
  static void SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
  static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
  static void SetMany(const StoreBatch& values) { Store().SetMany(values); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Save() { Store().Save(); }
  // True the first time it is asked while the installed store cannot save, false after that
  // (until another store is installed): the game tells the player once.
  static bool TakeCannotSaveNotice();
};

}  // namespace engine
