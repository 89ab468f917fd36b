/*
 * Keeps the game's values in memory and hands the page a full JSON copy after each change. The
 * constructor fills the memory from the page's snapshot through Decode; each setter changes the
 * memory first and then calls Persist, which sends what Encode makes of it. Reading never triggers
 * a write, so an unreadable record must be set aside in the constructor, before the first change
 * sends a new snapshot.
 */
#include "platform/web/web_store.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log.h"

// allocateUTF8 takes memory from the C heap, so the caller must free the result. 0 means there is
// no snapshot, which is not the same as an empty text.
EM_JS(char*, molbane_js_store_snapshot, (), {
  const text = MolbaneWeb.storeSnapshot();
  return text === null ? 0 : allocateUTF8(text);
});
EM_JS(void, molbane_js_store_write, (const char* text), { MolbaneWeb.storeWrite(UTF8ToString(text)); });
EM_JS(void, molbane_js_store_set_aside, (const char* text), { MolbaneWeb.storeSetAside(UTF8ToString(text)); });
EM_JS(int, molbane_js_store_usable, (), { return MolbaneWeb.storeUsable() ? 1 : 0; });

namespace platform::web {

using Json = nlohmann::json;

std::string WebStore::Encode(const engine::MemoryStore& values) {
  Json out = Json::object();
  for (const auto& [key, value] : values.Values()) {
    // The kind letter keeps a whole float apart from an integer, as in {"level":["i",5]}. An
    // infinite or NaN float is left out, since JSON has no number for it.
    if (const auto* s = std::get_if<std::string>(&value)) out[key] = Json::array({"s", *s});
    else if (const auto* i = std::get_if<int32_t>(&value)) out[key] = Json::array({"i", *i});
    else if (const float f = std::get<float>(value); std::isfinite(f)) out[key] = Json::array({"f", f});
  }
  // Invalid UTF-8 in a stored string is written with replacement marks rather than lost whole.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool WebStore::Decode(const std::string& text, engine::MemoryStore& into) {
  // With exceptions turned off, bad text comes back as a discarded value, which is not an object
  // either.
  const Json in = Json::parse(text, nullptr, false);
  if (!in.is_object()) return false;
  engine::StoreBatch batch;
  for (const auto& [key, entry] : in.items()) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) continue;  // an entry of no known form
    const std::string kind = entry[0].get<std::string>();
    const Json& v = entry[1];
    // An entry whose value does not fit its kind is dropped alone: an "i" of 3000000000 is
    // skipped, not wrapped, and the others still load.
    if (kind == "s" && v.is_string()) batch.emplace_back(key, v.get<std::string>());
    else if (kind == "i" && v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
      batch.emplace_back(key, static_cast<int32_t>(v.get<int64_t>()));
    else if (kind == "f" && v.is_number()) batch.emplace_back(key, v.get<float>());
  }
  into.SetMany(batch);
  return true;
}

WebStore::WebStore() {
  char* snapshot = molbane_js_store_snapshot();
  if (!snapshot) return;  // nothing stored yet (or no storage: CanSave says so)
  const std::string text(snapshot);
  free(snapshot);
  if (Decode(text, memory_)) return;
  // Kept beside the store under a dated name, as the desktop moves a damaged file aside.
  molbane_js_store_set_aside(text.c_str());
  engine::Log::Error("store: the stored progress could not be read; it is kept aside in the browser's storage "
                     "and the game starts afresh");
}

void WebStore::SetString(const std::string& key, const std::string& value) {
  memory_.SetString(key, value);
  Persist();
}
void WebStore::SetInt(const std::string& key, int32_t value) {
  memory_.SetInt(key, value);
  Persist();
}
void WebStore::SetFloat(const std::string& key, float value) {
  memory_.SetFloat(key, value);
  Persist();
}
void WebStore::SetMany(const engine::StoreBatch& values) {
  memory_.SetMany(values);
  Persist();
}
void WebStore::DeleteKey(const std::string& key) {
  memory_.DeleteKey(key);
  Persist();
}
void WebStore::DeleteAll() {
  memory_.DeleteAll();
  Persist();
}

bool WebStore::CanSave() const { return molbane_js_store_usable() != 0; }

void WebStore::Persist() { molbane_js_store_write(Encode(memory_).c_str()); }

}  // namespace platform::web
