// Autoplay: the game plays itself like a person would — it presses play in the lobby, touches
// connectable pairs on the board with a short pause between touches, takes the success
// screen's continue (or the fail screen's restart) and prints one line per event; or the same
// with the lobby's my-words button.
// Every press goes through the same pointer input a player's finger does; the run loop calls
// `BetweenFrames` after each frame, where a backend would deliver a finger's events.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/board_autoplay.h"
#include "engine/world.h"

class Autoplay {
 public:
  // Prints `seed` (the global generator's) first, so that `--seed` can replay the run.
  Autoplay(int rounds, int32_t seed, std::FILE* out = stdout);
  void BetweenFrames(engine::World& world);
  bool Done() const { return phase_ == Phase::Done; }
  // Plays one match against another player instead of rounds (the match prints its own lines).
  void PlayMatch() { match_ = true; }
  // Plays stage `stageNumber` of the hundred-word mode instead: the lobby's stage button, the
  // stage's button, the board, then the result window's button back to the stage select.
  void PlayStage(int stageNumber) { stage_ = stageNumber; }
  // Plays rounds of the learner's own words: the lobby's my-words button instead of play (the
  // result screens' buttons then keep to those words).
  void PlayMyWords() { myWords_ = true; }
  int RoundsPlayed() const { return played_; }
  int Wins() const { return wins_; }

 private:
  enum class Phase { Lobby, WaitRound, Playing, Result, MatchPanel, Match, StageSelect, StageBack, Done };
  // Presses the named widget once it takes input and a person would have read the screen;
  // true when it was pressed (or, with pressIt false, when it could have been).
  bool Press(engine::World& world, const char* objectName, bool pressIt = true);
  void Say(const std::string& line);

  int rounds_;
  std::FILE* out_;
  Phase phase_ = Phase::Lobby;
  BoardAutoplay board_;
  int played_ = 0, wins_ = 0;
  double waitUntil_ = 0;       // real time: a person's pause before pressing a button
  bool releasePending_ = false;
  engine::Vec2 releaseAt_;
  double roundStart_ = 0;
  bool match_ = false, matchSeen_ = false;
  int stage_ = 0;  // > 0: the stage to play
  bool myWords_ = false;
};
