// What one round taught about its words, gathered from the board's events while the round
// runs: when each word was first touched and when its pair was removed, wrong pairings (with
// the other tile's word and text), hints shown on it. At the end of the round it grades each
// word from play and writes the grades into the learner's WordHistory.
//
// A wrong pairing the learner corrects within a moment (the right tile touched at once after
// it) is a slip of the finger, not a mistake: it is neither counted nor listed.
#pragma once
#include <string>
#include <vector>

#include "progress/word_history.h"

namespace QOR {

class RoundLearning {
 public:
  // One listed confusion: `word`'s tile was paired with a tile of `otherWord` showing
  // `otherText` ("shop ↔ 시계").
  struct Confusion {
    std::string word, otherWord, otherText;
  };

  // A new round of these words (history keys, level word first); times are the round's clock
  // in seconds.
  void Start(std::vector<std::string> keys, double now);
  void Touched(const std::string& key, double now);
  void WrongPair(const std::string& key, const std::string& otherKey, const std::string& otherText, double now);
  void Removed(const std::string& key, double now);
  void Hinted(const std::string& key);

  const std::vector<std::string>& Keys() const { return keys_; }
  const std::vector<Confusion>& Confusions() const;  // counted mistakes, in the order made
  std::vector<std::string> LeftOnBoard() const;      // keys whose pair was not removed

  // Grades every word of the round and writes counts and schedule into `history` (once per
  // round; a second call does nothing). `timedOut`: the round ended at a time-out.
  void Commit(WordHistory& history, bool timedOut);
  bool Committed() const { return committed_; }

 private:
  struct Word;
  std::vector<std::string> keys_;
  std::vector<Confusion> confusions_;
  bool committed_ = false;
};

}  // namespace QOR
