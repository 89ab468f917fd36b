// What one round taught about its words, gathered from the board's events while the round
// runs: when each word was first touched and when its pair was removed, wrong pairings (with
// the other tile's word and text), hints shown on it. At the end of the round it grades each
// word from play and writes the grades into the learner's WordHistory.
//
// A wrong pairing the learner corrects within a moment (within kSlipSeconds a tile of the
// first word touched again, or either word's pair removed) is a slip of the finger, not a
// mistake: it is neither counted nor listed. After a wrong pairing the board keeps its second
// tile selected; a wrong pairing that starts from that tile is not counted either, since the
// learner did not choose it as a first tile. A counted wrong pairing counts against both words.
#pragma once
#include <string>
#include <vector>

#include "progress/word_history.h"

namespace QOR {

class RoundLearning {
 public:
  static constexpr double kSlipSeconds = 1.0;       // a wrong pairing corrected this soon is a slip
  static constexpr double kSlowSeconds = 10.0;      // first touch to removal: slower is a hard word
  static constexpr double kVerySlowSeconds = 30.0;  // and slower than this a missed one

  // One listed confusion: `word`'s tile was paired with a tile of `otherWord` showing
  // `otherText` ("shop ↔ 시계").
  struct Confusion {
    std::string word, otherWord, otherText;
  };

  // A new round of these words (history keys, level word first); times are the round's clock
  // in seconds. Every accepted touch of a tile comes to Touched, before the WrongPair or
  // Removed that the same touch makes.
  void Start(std::vector<std::string> keys, double now);
  void Touched(const std::string& key, double now);
  void WrongPair(const std::string& key, const std::string& otherKey, const std::string& otherText, double now);
  void Removed(const std::string& key, double now);
  void Hinted(const std::string& key);

  const std::vector<std::string>& Keys() const { return keys_; }
  // Counted mistakes, in the order made; a wrong pairing still inside its moment is listed too.
  const std::vector<Confusion>& Confusions() const;
  std::vector<std::string> LeftOnBoard() const;      // keys whose pair was not removed

  // Grades every word of the round and writes counts and schedule into `history` (once per
  // round; a second call does nothing), then advances the history's round. `timedOut`: the
  // round ended at a time-out (the words left count as timed out and missed). A word left on
  // the board of a round that ended otherwise (given up) is counted as dealt but not graded,
  // unless a mistake or a hint already marked it.
  void Commit(WordHistory& history, bool timedOut);
  bool Committed() const { return committed_; }

 private:
  struct Word {
    double firstTouch = -1;  // round clock of the first touch of one of its tiles; -1 none
    double removedAt = -1;   // when its pair was removed; -1 still on the board
    int wrong = 0;           // counted wrong pairings it took part in
    bool hinted = false;
    std::string confusedWith;  // the latest counted confusion's other text
  };
  struct Pending {
    Confusion confusion;
    double at = 0;
  };
  Word* Find(const std::string& key);
  void TouchedAt(const std::string& key, double now);
  void Settle(double now, bool all);  // counts the wrong pairings whose moment has passed
  void Count(const Confusion& c);

  std::vector<std::string> keys_;
  std::vector<Word> words_;
  std::vector<Pending> pending_;
  std::vector<Confusion> confusions_;
  std::string carried_;  // the word whose tile the board kept selected after a wrong pairing
  mutable std::vector<Confusion> listed_;  // confusions_ and the pending ones, for Confusions()
  bool committed_ = false;
};

}  // namespace QOR
