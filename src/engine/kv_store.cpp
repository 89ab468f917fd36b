/*
 * Keeps typed values in an in-memory map and routes the static Prefs calls to one process-wide
 * store. Reads give nullopt for an absent key or a value of another kind, and Prefs turns that
 * into the caller's default. Install swaps the store behind all later calls.
 */
#include "engine/kv_store.h"

namespace engine {

std::optional<std::string> MemoryStore::GetString(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
  return std::get<std::string>(it->second);
}

std::optional<int32_t> MemoryStore::GetInt(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return std::nullopt;
  return std::get<int32_t>(it->second);
}

std::optional<float> MemoryStore::GetFloat(const std::string& key) {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
  return std::get<float>(it->second);
}

// A key repeated in the batch ends with its last value; keys not in the batch stay as they are.
void MemoryStore::SetMany(const StoreBatch& values) {
  for (const auto& [key, value] : values) values_[key] = value;
}

namespace {
std::shared_ptr<KeyValueStore>& Installed() {
  // Built on first use, so a Prefs call made before Install already finds a working memory store.
  static std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
  return store;
}
bool g_cannotSaveTold = false;  // the installed store's fault was already shown
}  // namespace

void Prefs::Install(std::shared_ptr<KeyValueStore> store) {
  Installed() = store ? std::move(store) : std::make_shared<MemoryStore>();
  // A new store has its own fault to report, so the notice may be given again.
  g_cannotSaveTold = false;
}

bool Prefs::TakeCannotSaveNotice() {
  if (g_cannotSaveTold || Store().CanSave()) return false;
  g_cannotSaveTold = true;
  return true;
}

KeyValueStore& Prefs::Store() { return *Installed(); }

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  return Store().GetString(key).value_or(def);
}
int32_t Prefs::GetInt(const std::string& key, int32_t def) { return Store().GetInt(key).value_or(def); }
float Prefs::GetFloat(const std::string& key, float def) { return Store().GetFloat(key).value_or(def); }

}  // namespace engine
