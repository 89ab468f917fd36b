// The review schedule: which earlier words a round brings back, from the learner's history.
//
// Each word met has an interval counted in the learner's rounds (not days, so time away never
// piles up work): a missed word is due again in the next round, a word cleared well waits
// longer each time (SM-2-like growth by its ease), a word marked as known waits a long fixed
// stretch at least. A round takes the level word first, then the due earlier words, the most
// at-risk first (missed at the last meeting, then most overdue for its interval, then most
// lapses), and fills the rest with the seed's weighted draw, so it keeps its nine words
// whenever the list allows. With the option off the earlier words are exactly the seed's
// weighted draw, with the same random calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/my_dic_info.h"
#include "engine/random.h"
#include "progress/word_history.h"

namespace QOR {

// How play went for one word in one round.
enum class E_Grade : uint8_t {
  Missed = 0,  // wrongly paired, left at a time-out, hinted, or very slow
  Hard = 1,    // cleared, but slowly
  Good = 2,    // cleared at once
};

namespace Review {

constexpr int kEarlierWords = 8;      // a round: the level word and eight earlier words
constexpr uint16_t kKnownRounds = 60;  // a word marked as known is due at most this often
constexpr uint16_t kMaxInterval = 1000;

// The round's words as positions in `words` (level word first). `history` null: the option is
// off and the earlier words are the seed's weighted draw (TestWord::_GenerateWords with the
// same draws from `rnd`). `levelIndex` < 0: a deck without a level word, every position is a
// candidate and up to `earlierCount` words are taken. `myWords`: `words` are the learner's own
// words (history keys "my:..."). A level index past the list gives an empty list.
std::vector<int32_t> DrawRoundWords(const WordHistory* history, const std::vector<MyDicInfo>& words, int levelIndex,
                                    int earlierCount = kEarlierWords, bool myWords = false,
                                    engine::Rng& rnd = engine::Random::Global());

// Whether the word is due in the history's current round (a word never graded is not).
bool IsDue(const WordRecord& record, uint32_t round);

// Writes one grade into the record's schedule at the history's round `round`.
void Schedule(WordRecord& record, E_Grade grade, uint32_t round);

}  // namespace Review
}  // namespace QOR
