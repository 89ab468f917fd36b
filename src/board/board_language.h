// The two languages the board reads: `game` (the game manager's `lang`) decides whether a
// meaning tile shows the meaning or the English word; `device` (the system language) whether
// Korean meaning pieces are dealt at all. They are the deal's languages (DealLanguage, which
// the round's word choice reads too); the game manager sets both at start-up, both default to
// Korean, the language the game is made for.
#pragma once
#include "data/test_word.h"

using BoardLanguage = DealLanguage;
