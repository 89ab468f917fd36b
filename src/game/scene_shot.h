// Scene shots for demos and layout checks (`molbane --scene-shot NAME`): after start-up the
// game is led into one screen in a known state — a fresh record (word level 200, 100 apples)
// and a round started the normal way — so that a screenshot taken some frames later shows it.
//
//   lobby     the lobby as the game starts
//   play      a round, two seconds in
//   options   the in-play options over the round
//   apple     the free-apples offer over the round
//   message   a centre message over the round
//   success   the round won (the board cleared)
//   fail      the round lost (the time run out)
//   title     the title screen, its prompt shown (the start-up flow of a player's run)
//   init      the first run's starting-level choice, the second level picked
//   lobby-options  the lobby's options window
//   help, notice, credits  those windows over the lobby (the credits a moment into their scroll)
//   quit      the options' quit question
//   words     the options' word-file question
//   review    the dictionary review, on the page of the player's word
//   finder    the word finder at the player's next word
//   roundwords  the round's word list over a paused round
//   stages    the stage select with the first three stages cleared
//   play100   a round of stage 1, a moment in
//   mistakes  the round lost with two pairs mixed up: the fail screen lists them and the words left
//   mistakeswon  the same round won: the success screen lists the pairs mixed up
//   reviewmissed  the review's missed words, with their counts and one word marked known
//
// The screen is in place about three seconds (170 frames at 57 per second) after start-up.
#pragma once
#include <string>

namespace Screens {

// The names above, comma separated (for the usage text).
const char* SceneShotNames();
// Starts leading the game to `name`; false (nothing started) for an unknown name. A `level`
// above 0 sets the player's word level first (the last word for one past the dictionary).
bool StartSceneShot(const std::string& name, int level = 0);
// Whether the shot needs the start-up flow of a player's run (the title first).
bool SceneShotStartsAtTitle(const std::string& name);

}  // namespace Screens
