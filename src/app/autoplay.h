// Autoplay: the game plays itself like a person would — it presses play in the lobby, touches
// connectable pairs on the board with a short pause between touches, takes the success
// screen's continue (or the fail screen's restart) and prints one line per event.
// Every press goes through the same pointer input a player's finger does.
#pragma once
#include <cstdio>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

class Autoplay : public engine::Component {
 public:
  int rounds = 3;               // rounds to play, then `Done()` turns true
  float touchPause = 0.35f;     // seconds of game time between two touches
  std::FILE* out = stdout;

  bool Done() const { return done_; }
  void Start() override;

 private:
  engine::Routine Play();
  engine::Routine Click(std::string objectName);  // pointer down and up over a named widget
  bool IsClickable(const std::string& objectName) const;
  void Say(const std::string& line);
  bool done_ = false;
};
