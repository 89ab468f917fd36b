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
//
// The screen is in place about three seconds (170 frames at 57 per second) after start-up.
#pragma once
#include <string>

namespace Screens {

// The names above, comma separated (for the usage text).
const char* SceneShotNames();
// Starts leading the game to `name`; false (nothing started) for an unknown name.
bool StartSceneShot(const std::string& name);

}  // namespace Screens
