// The two languages the board reads. `game` is the game language (the game manager's `lang`):
// it decides whether a meaning tile shows the meaning or the English word. `device` is the
// system language: only on a Korean device are Korean meaning pieces dealt. The game manager
// sets both at start-up; both default to Korean, the language the game is made for.
#pragma once
#include "engine/language.h"

struct BoardLanguage {
  static inline engine::SystemLanguage game = engine::SystemLanguage::Korean;
  static inline engine::SystemLanguage device = engine::SystemLanguage::Korean;
};
