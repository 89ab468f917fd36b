// The review schedule and the draw of a round's words from it.
#include "progress/review_schedule.h"

#include <algorithm>

#include "data/test_word.h"

namespace QOR::Review {

namespace {
// The rounds a word waits: a word marked as known waits the long fixed stretch at least.
uint32_t Wait(const WordRecord& r) { return r.known ? std::max<uint32_t>(r.interval, kKnownRounds) : r.interval; }
}  // namespace

bool IsDue(const WordRecord& r, uint32_t round) {
  return r.interval > 0 && round >= r.lastRound && round - r.lastRound >= Wait(r);
}

void Schedule(WordRecord& r, E_Grade grade, uint32_t round) {
  r.lastRound = round;
  switch (grade) {
    case E_Grade::Missed:  // back in the next round, and it grows more slowly from now on
      r.streak = 0;
      r.ease = static_cast<uint8_t>(std::max(13, r.ease - 2));
      r.interval = 1;
      break;
    case E_Grade::Hard:  // a little longer each time
      r.ease = static_cast<uint8_t>(std::max(13, r.ease - 1));
      r.interval = static_cast<uint16_t>(std::max<int>(r.interval + 1, r.interval * 12 / 10));
      break;
    case E_Grade::Good:
      r.streak = static_cast<uint8_t>(std::min(255, r.streak + 1));
      r.ease = static_cast<uint8_t>(std::min(30, r.ease + 1));
      if (r.streak == 1) r.interval = std::max<uint16_t>(r.interval, 2);
      else if (r.streak == 2) r.interval = std::max<uint16_t>(r.interval, 5);
      else r.interval = static_cast<uint16_t>(std::max<int>(r.interval + 1, r.interval * r.ease / 10));
      break;
  }
  r.interval = std::clamp<uint16_t>(r.interval, 1, kMaxInterval);
}

std::vector<int32_t> DrawRoundWords(const WordHistory* history, const std::vector<MyDicInfo>& words, int levelIndex,
                                    int earlierCount, bool myWords, engine::Rng& rnd) {
  if (levelIndex >= static_cast<int>(words.size())) return {};
  WordPick pick(words, levelIndex);
  if (levelIndex >= 0) pick.Take(levelIndex);
  const size_t wanted = pick.Positions().size() + static_cast<size_t>(std::max(0, earlierCount));
  if (!history) {
    // The seed's draw: one weighted draw per earlier word, a draw above every candidate adds none.
    for (int k = 0; k < earlierCount; ++k) pick.Draw(rnd);
    return pick.Positions();
  }

  // The due words, most at-risk first: the words missed (or very slow) at their last meeting,
  // then the most overdue for their wait, then the most lapses, then the most recent; a word
  // marked as known only after every other.
  struct Due {
    int position;
    bool known;
    bool relearning;
    double overdue;
    int lapses;
  };
  std::vector<Due> due;
  std::vector<char> known(static_cast<size_t>(pick.CandidateEnd()), 0);
  const uint32_t round = history->RoundNumber();
  std::string key = myWords ? "my:" : "";
  const size_t prefix = key.size();
  if (history->size() > 0)
    for (int j = 0; j < pick.CandidateEnd(); ++j) {
      // The key as HistoryKey makes it, without a new string per word.
      const std::string& id = words[static_cast<size_t>(j)].id;
      const WordRecord* r = history->Find(myWords ? std::string_view(key.replace(prefix, std::string::npos, id)) : id);
      if (!r) continue;
      known[static_cast<size_t>(j)] = r->known;
      if (IsDue(*r, round))
        due.push_back({j, r->known, r->interval <= 1, static_cast<double>(round - r->lastRound) / Wait(*r),
                       r->wrongPaired + r->timedOut});
    }
  auto atRisk = [](const Due& a, const Due& b) {
    if (a.known != b.known) return !a.known;
    if (a.relearning != b.relearning) return a.relearning;
    if (a.overdue != b.overdue) return a.overdue > b.overdue;
    if (a.lapses != b.lapses) return a.lapses > b.lapses;
    return a.position > b.position;
  };
  // Only the head of a long list is needed; the rest is ordered only if words of the head
  // could not share the board.
  const size_t head = std::min(due.size(), wanted * 2);
  std::partial_sort(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(head), due.end(), atRisk);
  for (size_t k = 0; k < due.size() && pick.Positions().size() < wanted; ++k) {
    if (k == head) std::sort(due.begin() + static_cast<std::ptrdiff_t>(head), due.end(), atRisk);
    pick.Take(due[k].position);
  }

  // The rest from the seed's weighted draw, passing over known words; a few more draws where
  // some landed above every candidate, then the most recent words that still fit, known
  // words last, so the round keeps its count whenever the list allows.
  auto isKnown = [&](int j) { return known[static_cast<size_t>(j)] != 0; };
  for (int tries = 0; pick.Positions().size() < wanted && tries < 4 * earlierCount; ++tries) pick.Draw(rnd, isKnown);
  for (int pass = 0; pass < 2; ++pass)
    for (int j = pick.CandidateEnd() - 1; j >= 0 && pick.Positions().size() < wanted; --j)
      if ((pass == 1 || !isKnown(j)) && !pick.Chosen(j)) pick.Take(j);
  return pick.Positions();
}

}  // namespace QOR::Review
