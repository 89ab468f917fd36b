// The switches both program entry points (the desktop's and the page's) hand to the game
// manager before the game starts.
#pragma once
#include "app/options.h"
#include "engine/language.h"

// Sets the game manager's launch options from the switches; `device` is the language of the
// device, used unless --lang names another.
void ApplyLaunchSwitches(const AppOptions& o, engine::SystemLanguage device);
