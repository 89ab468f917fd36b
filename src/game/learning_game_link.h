// The learning of a round, between the board and the learner's history: the board's learner
// events (a tile touched, a wrong pairing, a pair removed, a hint shown) reach the round
// record's learning record while a round that records is open, with the round's clock (game
// time, which stands still while the game is paused); the record is committed into the
// history once, when the round ends. It also deals the rounds of the learner's own words.
//
// Which rounds record: the rounds of the word level, of the learner's own words and of the
// stages. A match is a race against another player (its pace says more about the other player
// than about the words) and the maze is no board; neither records.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/my_dic_info.h"

class GM;
class Molbane;
class StageResult;
class TestWord;

namespace QOR {
class WordHistory;
}

// The open round's learning: which English word is which history key, and whether the round's
// record still waits for its commit.
class RoundLearningLink {
 public:
  // Opens `round`'s learning record for the words it dealt (level word first) at `now`.
  void Open(StageResult& round, double now);
  bool IsOpen() const { return round_ != nullptr; }

  // The board's events, by the tile's English word; dropped while no round is open.
  void Touched(const std::string& word, double now);
  void WrongPair(const std::string& word, const std::string& otherWord, const std::string& otherText, double now);
  void Removed(const std::string& word, double now);
  void Hinted(const std::string& word);

  // Commits the open round into `history` and closes it; false (nothing written) when no
  // round was open. `timedOut`: the round ended at a time-out.
  bool Close(QOR::WordHistory& history, bool timedOut);

 private:
  const std::string* KeyOf(const std::string& word) const;

  StageResult* round_ = nullptr;
  std::unordered_map<std::string, std::string> keys_;  // English word -> history key
};

// Fills the board's learner hooks with the game manager's RoundLearningLink and clock.
void ConnectLearningToGame(GM& gm, Molbane& board);

// The words of a round of the learner's own words: up to `count` of `words` that can share a
// board (their tiles' texts kept apart), as copies. By the review schedule when `bySchedule`;
// otherwise the words dealt least often first (words never met before all others), ties in a
// random order, so a long list comes round word by word.
std::vector<MyDicInfo> DealMyWords(const std::vector<MyDicInfo>& words, const QOR::WordHistory& history, bool bySchedule,
                                   int count = 9);

// The play screen's level pill in a round of the learner's own words: how many words, "My
// words" and the words themselves (the level word belongs to the dictionary's rounds).
void ShowMyWordsHeading(const TestWord& words);

// The fewest words a round of the learner's own words is dealt with.
constexpr int kMyWordsMinimum = 2;
