#include "engine/settings.h"

#include "engine/log.h"
#include "engine/paths.h"

namespace engine {
namespace {
Json g_settings = Json::object();

void MergeInto(Json& base, const Json& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    if (it->is_object() && base.contains(it.key()) && base[it.key()].is_object())
      MergeInto(base[it.key()], *it);
    else
      base[it.key()] = *it;
  }
}

void ReadInto(const std::string& path, bool mustExist) {
  std::string text;
  if (!Paths::ReadFile(path, text)) {
    if (mustExist) Log::Errorf("settings: cannot read ", path);
    return;
  }
  Json j = ParseJson(text);
  if (j.is_discarded() || !j.is_object()) {
    Log::Errorf("settings: ", path, " is not a JSON object; ignored");
    return;
  }
  MergeInto(g_settings, j);
}
}  // namespace

void Settings::Load() {
  g_settings = Json::object();
  ReadInto(Paths::Assets() + "/settings.json", true);
  ReadInto(Paths::UserConfig() + "/settings.json", false);
}

void Settings::SetForTest(const Json& all) { g_settings = all; }

std::string Settings::String(const std::string& dottedKey, const std::string& fallback) {
  const Json* node = &g_settings;
  size_t start = 0;
  while (start <= dottedKey.size()) {
    size_t dot = dottedKey.find('.', start);
    std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return fallback;
    auto it = node->find(part);
    if (it == node->end()) return fallback;
    node = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return node->is_string() ? node->get<std::string>() : fallback;
}

const Json& Settings::All() { return g_settings; }

}  // namespace engine
