#include "engine/settings.h"

#include <utility>

#include "engine/log.h"
#include "engine/paths.h"

namespace engine {
namespace {
Json g_settings = Json::object();

// Members of `over` replace those of `base`; objects present in both merge member by member.
// The override's values are moved, never copied (a copy recurses through the whole value).
// Both sides come from ParseJson, so the recursion here is bounded by kMaxJsonDepth.
void MergeInto(Json& base, Json&& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    auto at = base.find(it.key());
    if (at != base.end() && at->is_object() && it->is_object())
      MergeInto(*at, std::move(*it));
    else
      base[it.key()] = std::move(*it);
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
  MergeInto(g_settings, std::move(j));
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
