// The device language: what the platform reports as the user's system language.
// The game tells Korean, English, Japanese, Chinese and Spanish apart; everything else is Other.
#pragma once
#include <string>

namespace engine {

enum class SystemLanguage { Korean, English, Japanese, Chinese, Spanish, Other };

// From the environment: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG (the first that is set and
// is not "C"/"POSIX"). Korean when none names a language: the game is made for Korean learners.
SystemLanguage LanguageFromEnvironment();
// "ko_KR.UTF-8", "en", "ja:en", ... -> language (first entry of a colon list).
SystemLanguage LanguageFromLocaleName(const std::string& name);
// "ko", "en", "ja", "zh", "es"; nullopt-like Other for anything else.
SystemLanguage LanguageFromCode(const std::string& code);
const char* LanguageCode(SystemLanguage lang);  // "ko", "en", ..., "other"

}  // namespace engine
