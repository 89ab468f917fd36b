/*
 * Copies the parsed command-line switches into the static GM::launch.
 */
#include "app/launch.h"

#include "game/gm.h"

void ApplyLaunchSwitches(const AppOptions& o, engine::SystemLanguage device) {
  GM::launch.deviceLanguage = o.lang ? engine::LanguageFromCode(*o.lang) : device;
  GM::launch.gameTest = o.gameTest;
  GM::launch.adTest = o.adTest;
  GM::launch.frameTest = o.frameTest;
  // An absent test language leaves both fields as they were.
  if (o.testLanguage) {
    GM::launch.languageTest = true;
    GM::launch.testLanguage = engine::LanguageFromCode(*o.testLanguage);
  }
}
