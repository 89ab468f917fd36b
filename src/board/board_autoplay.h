// Lets the game play the board itself, like a person: it finds the first connectable pair and
// touches its two tiles through the input a player uses — a pointer press and release at each
// tile's place on the screen, one event per frame — so the touch reading, the selection and
// the removal run exactly as for a finger.
//
//   BoardAutoplay autoplay;
//   autoplay.onTouch = [](const BoardAutoplay::Touch& t) { print(t.word, t.pathCells); };
//   ... after every frame (before the next one):  autoplay.BetweenFrames(world);
//
// Input fed during a frame is cleared at its end, so the events must go in between frames.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/molbane.h"
#include "engine/input.h"
#include "engine/world.h"

class BoardAutoplay {
 public:
  // One planned pair.
  struct Touch {
    std::string word;                 // the pair's English word
    engine::Vec3Int first, second;    // the word tile's and the meaning tile's cells (touched in this order)
    int pathCells = 0;                // cells of the connecting line, both tiles included
  };

  float pauseSeconds = 0.4f;                  // real time between the end of one pair's touches and the next pair
  std::function<void(const Touch&)> onTouch;  // told when a pair is planned

  // Plans the touches of the first connectable pair (after a touch that clears a selection
  // left by someone else); none when the board is missing, busy or has no connectable pair.
  std::optional<Touch> TouchOnePair(Molbane& board);
  // Feeds the next planned event into `world`'s input; when nothing is planned and the pause
  // is over, plans the next pair of the board (Molbane::inst()).
  void BetweenFrames(engine::World& world);
  bool Busy() const { return next_ < steps_.size(); }
  int64_t PairsTouched() const { return pairs_; }

 private:
  struct Step {
    engine::Vec3Int cell;
    engine::InputEvent::Type type;
  };
  std::vector<Step> steps_;
  size_t next_ = 0;
  double readyAt_ = 0;
  int64_t pairs_ = 0;
};
