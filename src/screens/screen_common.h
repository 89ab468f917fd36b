// What the screens share: texts of the text sheet, dictionary records by position, the centre
// message, sharing the next word, and the doors to screens that live in other units. A door
// opens its screen when that screen is part of the build and otherwise tells the player, in a
// centre message, that the screen is coming.
#pragma once
#include <string>

#include "data/my_dic_info.h"
#include "data/test_word.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"

namespace Screens {

// The text of `id` in the game language (the id itself before the game manager exists).
std::string Text(const std::string& id);
// The dictionary record at 0-based `position`, or null (logged) outside the dictionary.
const MyDicInfo* DicRecord(int position);
int DicCount();
// Canvas_MessageBase::CenterMessage when the message window exists.
void CenterMessage(const std::string& msg, float liveTime);
// "Txid_ShareWithFriendPointMsg" filled with the word after the current level's word and its
// number, handed to the game's share service; nothing at the last word level.
void ShareNextWord();
// The centre message that a screen is not built yet.
void ComingSoon();
// The button click clip; saving the whole player record; a widget's object on or off.
void PlayClick();
void SaveRecord();
void SetActive(engine::Component* widget, bool on);
// Word 0 of the round (its new word): the English text and the meaning in the game language.
std::string RoundWord();
std::string RoundMean();
// A score label's pulse, run as a window's routine: each time `*requested` is set, `*label`
// grows for 0.08 s and shrinks for as long (game time, linear); a request during a pulse
// grows again from the size reached.
engine::Routine ScorePulse(bool* requested, engine::Text* const* label);

// ---- doors to other units' screens
bool OptionsAvailable();
bool IsOptionsShown();
void ShowOptions();
void ShowReview();
void ShowFindWord();
bool CreditsAvailable();
void ShowCredits();
void ShowLeaderboard();
void ShowRoundWords(const TestWord& words, const std::string& title);

}  // namespace Screens
