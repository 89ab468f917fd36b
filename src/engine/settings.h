// Settings: links, advert ids and leaderboard ids, read from `assets/settings.json` and
// overridden member by member by `settings.json` in the user's config folder.
// Keys are dotted paths into the JSON object: Settings::String("links.store").
#pragma once
#include <string>

#include "engine/json.h"

namespace engine {

class Settings {
 public:
  // Reads the shipped file and the user's override; faults are logged and skipped.
  static void Load();
  // Replaces everything (tests).
  static void SetForTest(const Json& all);
  static std::string String(const std::string& dottedKey, const std::string& fallback = "");
  static const Json& All();
};

}  // namespace engine
