// The key-value store of the browser build. Every value lives in memory; the page loads the
// stored snapshot from IndexedDB before the game starts, and every change writes the whole
// snapshot back as one record in one IndexedDB transaction, so a tab closed or killed during
// a write keeps the last complete snapshot. When the browser refuses storage (private mode,
// quota full) or a write fails, the store keeps running from memory and answers false to
// CanSave, and the game tells the player that progress is not being kept.
#pragma once
#include <string>

#include "engine/kv_store.h"

namespace platform::web {

class WebStore : public engine::KeyValueStore {
 public:
  WebStore();  // reads the snapshot the page loaded
  std::optional<std::string> GetString(const std::string& key) override { return memory_.GetString(key); }
  std::optional<int32_t> GetInt(const std::string& key) override { return memory_.GetInt(key); }
  std::optional<float> GetFloat(const std::string& key) override { return memory_.GetFloat(key); }
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetMany(const engine::StoreBatch& values) override;
  bool HasKey(const std::string& key) override { return memory_.HasKey(key); }
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}  // every change is already on its way to the browser's storage
  bool CanSave() const override;

  // The snapshot as text (JSON: key -> [kind, value]) and back; an unreadable text changes
  // nothing and returns false. The page's progress export and import use the same form.
  static std::string Encode(const engine::MemoryStore& values);
  static bool Decode(const std::string& text, engine::MemoryStore& into);

 private:
  void Persist();

  engine::MemoryStore memory_;
};

}  // namespace platform::web
