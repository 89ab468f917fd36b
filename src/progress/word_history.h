// The learner's history per word: how often each word was dealt, cleared, left on the board at
// a time-out and wrongly paired (and with which tile), when it was last seen, whether the
// learner marked it as known, and its review schedule. Words are keyed by `HistoryKey`, so the
// dictionary's words and the learner's own words ("my words") keep apart records.
//
// The history is stored under its own key, written in the same store write as the save record
// (SavePlayerData), so a round's record and its history are kept or lost together. A damaged
// entry, or one written by a newer version, starts that word afresh; the others are kept.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct MyDicInfo;

namespace QOR {

// One word's history. Counts saturate instead of wrapping.
struct WordRecord {
  uint16_t dealt = 0;        // rounds the word was dealt in
  uint16_t cleared = 0;      // rounds in which its pair was removed
  uint16_t timedOut = 0;     // rounds that ended at a time-out with the word still on the board
  uint16_t wrongPaired = 0;  // wrong pairings with one of its tiles
  int32_t lastSeenDay = 0;   // days since 1970-01-01 (UTC) of the last round it was dealt in; 0 never
  std::string confusedWith;  // the other tile's text of its latest wrong pairing; empty none
  bool known = false;        // the learner marked it as known: dealt only rarely as an earlier word

  // The review schedule, counted in the learner's rounds (not days), so time away never piles
  // up work: the word is due `interval` rounds after `lastRound`.
  uint32_t lastRound = 0;  // the learner's round number when it was last graded
  uint16_t interval = 0;   // rounds until due; 0 not yet scheduled
  uint8_t ease = 25;       // interval growth, tenths (25 = 2.5 times)
  uint8_t streak = 0;      // good grades in a row

  bool Missed() const { return wrongPaired > 0 || timedOut > 0; }
};

class WordHistory {
 public:
  static constexpr const char* saveKey = "MorvaneWordHistory";
  static constexpr const char* backupKey = "MorvaneWordHistory.unreadable";  // a history that could not be read
  static constexpr int kVersion = 1;  // of the stored form and of each entry

  const WordRecord* Find(std::string_view key) const;
  WordRecord& At(const std::string& key);  // a fresh record when the word has none
  void SetKnown(const std::string& key, bool known);
  bool IsKnown(std::string_view key) const { const WordRecord* r = Find(key); return r && r->known; }
  // Every word in the order of its key.
  void ForEach(const std::function<void(const std::string& key, const WordRecord&)>& visit) const;
  size_t size() const { return words_.size(); }

  // Rounds graded so far: the schedule's clock.
  uint32_t RoundNumber() const { return round_; }
  void NextRound() { ++round_; }

  // The stored text, and reading it back: damaged or newer entries are dropped and counted in
  // `dropped`; false (history empty) when the text as a whole cannot be read. The form: a
  // header line "wh1 <round> <day>", then one line per word: its key, a tab, the entry's
  // version and ten numbers (dealt cleared timedOut wrongPaired, days and rounds since it was
  // last seen and graded, interval ease streak known), and a tab and the confused text if any.
  std::string ToText() const;
  bool FromText(const std::string& text, int* dropped = nullptr);

  void Clear() { words_.clear(), round_ = 0; }

 private:
  // Looked up for every candidate word at a round's start: hashed, found by a string_view too.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Entry = std::pair<const std::string, WordRecord>;
  std::vector<const Entry*> Sorted() const;
  std::unordered_map<std::string, WordRecord, Hash, std::equal_to<>> words_;
  uint32_t round_ = 0;
};

// The history key of a word: the English word for the dictionary's words, "my:" and the word
// for the learner's own words.
std::string HistoryKey(const MyDicInfo& word, bool myWords);
// The English word of a history key (the key without "my:").
std::string_view HistoryWord(std::string_view key);

// Today as days since 1970-01-01 (UTC), through PlayerInfo::Now.
int32_t TodayNumber();

}  // namespace QOR
