// What the maze mode asks of the game around it: texts, sounds, speech, the words its
// monsters carry, a line per event for autoplay, and the end of a run. The game manager fills
// this in (game/maze_game_link.h does it); tests put probes in. Any member may stay empty.
#pragma once
#include <functional>
#include <string>

struct MazeRunResult {
  bool reachedExit = false;   // false: the player fell
  float seconds = 0;          // game time from the start of the run
  int monstersBeaten = 0;
  int monsters = 0;
  int coins = 0;              // coins taken
  int heartsLeft = 0;
};

struct MazeServices {
  std::function<std::string(const std::string& textId)> text;  // the id itself when unset
  std::function<void(const std::string& name)> sound;          // "click", "punch", "coin", "die"
  std::function<void(const std::string& word)> speak;
  // The word and meaning a monster carries (index 0 is the first monster).
  std::function<bool(int index, std::string& word, std::string& meaning)> monsterWord;
  std::function<void(const std::string& message, float seconds)> centerMessage;
  // Asks the player to pick the meaning of a monster's word among three; `answer` gets
  // whether the pick was right, once (false when the question is closed without a pick).
  // The run waits for it. Unset: monsters are only fought.
  std::function<void(const std::string& word, const std::string& meaning, std::function<void(bool right)> answer)> quiz;
  std::function<void(const std::string& line)> event;          // one line per event (autoplay prints)
  std::function<void(const MazeRunResult& result)> finished;
};
