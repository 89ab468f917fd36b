/*
 * Turns locale text from the environment into a SystemLanguage, and a language back into its short
 * code. The environment lookup picks one variable, the name parser cuts it down to a lower-case
 * language part, and the code table makes the final match.
 */
#include "engine/language.h"

#include <cstdlib>

namespace engine {

SystemLanguage LanguageFromCode(const std::string& code) {
  if (code == "ko") return SystemLanguage::Korean;
  if (code == "en") return SystemLanguage::English;
  if (code == "ja") return SystemLanguage::Japanese;
  if (code == "zh") return SystemLanguage::Chinese;
  if (code == "es") return SystemLanguage::Spanish;
  return SystemLanguage::Other;
}

SystemLanguage LanguageFromLocaleName(const std::string& name) {
  // Without a colon, find gives npos and substr keeps the whole name.
  std::string first = name.substr(0, name.find(':'));
  std::string code;
  for (char c : first) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return LanguageFromCode(code);
}

SystemLanguage LanguageFromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value || !*value) continue;
    const std::string v = value;
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) continue;
    // The first usable variable decides even when its language is not in the table: "fr_FR" gives
    // Other and the next variable is not tried.
    return LanguageFromLocaleName(v);
  }
  return SystemLanguage::Korean;
}

const char* LanguageCode(SystemLanguage lang) {
  switch (lang) {
    case SystemLanguage::Korean: return "ko";
    case SystemLanguage::English: return "en";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Chinese: return "zh";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::Other: return "other";
  }
  return "other";
}

}  // namespace engine
