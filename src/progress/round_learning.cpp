// The round's learning recorder and its grading from play.
#include "progress/round_learning.h"

#include <algorithm>

#include "progress/review_schedule.h"

namespace QOR {

namespace {
uint16_t AddCapped(uint16_t value, int add) {
  return static_cast<uint16_t>(std::min(65535, static_cast<int>(value) + std::max(0, add)));
}
}  // namespace

void RoundLearning::Start(std::vector<std::string> keys, double /*now*/) {
  keys_ = std::move(keys);
  words_.assign(keys_.size(), Word{});
  pending_.clear();
  confusions_.clear();
  carried_.clear();
  listed_.clear();
  committed_ = false;
}

RoundLearning::Word* RoundLearning::Find(const std::string& key) {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? nullptr : &words_[static_cast<size_t>(it - keys_.begin())];
}

void RoundLearning::TouchedAt(const std::string& key, double now) {
  if (Word* w = Find(key); w && w->firstTouch < 0) w->firstTouch = now;
}

void RoundLearning::Count(const Confusion& c) {
  for (const std::string* key : {&c.word, &c.otherWord})
    if (Word* w = Find(*key)) ++w->wrong;
  if (Word* w = Find(c.word)) w->confusedWith = c.otherText;
  if (Word* w = Find(c.otherWord)) w->confusedWith = std::string(HistoryWord(c.word));
  confusions_.push_back(c);
}

void RoundLearning::Settle(double now, bool all) {
  // Pending pairings are in the order made, so the ones whose moment has passed lead.
  size_t done = 0;
  while (done < pending_.size() && (all || now - pending_[done].at > kSlipSeconds)) Count(pending_[done++].confusion);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void RoundLearning::Touched(const std::string& key, double now) {
  if (committed_) return;
  Settle(now, false);
  TouchedAt(key, now);
  // The kept tile touched again (or its partner): the board's kept selection ends here.
  if (key == carried_) carried_.clear();
  // Going back to the first word's tile at once: the wrong tile was a slip of the finger.
  std::erase_if(pending_, [&](const Pending& p) { return p.confusion.word == key; });
}

void RoundLearning::WrongPair(const std::string& key, const std::string& otherKey, const std::string& otherText,
                              double now) {
  if (committed_) return;
  Settle(now, false);
  TouchedAt(key, now);
  TouchedAt(otherKey, now);
  // This touch reaches back to a tile of a word just wrongly paired: it corrects that slip and
  // is part of the correction itself.
  const size_t before = pending_.size();
  std::erase_if(pending_, [&](const Pending& p) { return p.confusion.word == otherKey; });
  const bool correction = pending_.size() != before;
  // The first tile is the one the board kept from the last wrong pairing: not the learner's pick.
  // The tile touched now is, though: the board keeps it, but a pairing from it is a real one.
  const bool fromKept = key == carried_;
  carried_ = fromKept ? std::string() : otherKey;
  if (correction || fromKept) return;
  pending_.push_back({{key, otherKey, otherText}, now});
}

void RoundLearning::Removed(const std::string& key, double now) {
  if (committed_) return;
  Settle(now, false);
  TouchedAt(key, now);
  if (Word* w = Find(key); w && w->removedAt < 0) w->removedAt = now;
  if (key == carried_) carried_.clear();
  // A pair of either word made at once after the wrong pairing: a leftover selection or a slip.
  std::erase_if(pending_, [&](const Pending& p) { return p.confusion.word == key || p.confusion.otherWord == key; });
}

void RoundLearning::Hinted(const std::string& key) {
  if (committed_) return;
  if (Word* w = Find(key)) w->hinted = true;
}

const std::vector<RoundLearning::Confusion>& RoundLearning::Confusions() const {
  listed_ = confusions_;
  for (const Pending& p : pending_) listed_.push_back(p.confusion);
  return listed_;
}

std::vector<std::string> RoundLearning::LeftOnBoard() const {
  std::vector<std::string> left;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (words_[i].removedAt < 0) left.push_back(keys_[i]);
  return left;
}

void RoundLearning::Commit(WordHistory& history, bool timedOut) {
  if (committed_) return;
  committed_ = true;
  Settle(0, true);
  const uint32_t round = history.RoundNumber();
  const int32_t today = TodayNumber();
  for (size_t i = 0; i < keys_.size(); ++i) {
    const Word& w = words_[i];
    if (keys_[i].empty() || std::find(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(i), keys_[i]) !=
                                keys_.begin() + static_cast<std::ptrdiff_t>(i))
      continue;  // a word dealt twice is graded once
    WordRecord& r = history.At(keys_[i]);
    const bool removed = w.removedAt >= 0;
    r.dealt = AddCapped(r.dealt, 1);
    if (removed) r.cleared = AddCapped(r.cleared, 1);
    else if (timedOut) r.timedOut = AddCapped(r.timedOut, 1);
    r.wrongPaired = AddCapped(r.wrongPaired, w.wrong);
    if (!w.confusedWith.empty()) r.confusedWith = w.confusedWith;
    r.lastSeenDay = today;

    const double taken = removed && w.firstTouch >= 0 ? w.removedAt - w.firstTouch : 0;
    if (w.wrong > 0 || w.hinted || (!removed && timedOut) || taken > kVerySlowSeconds)
      Review::Schedule(r, E_Grade::Missed, round);
    else if (removed)
      Review::Schedule(r, taken > kSlowSeconds ? E_Grade::Hard : E_Grade::Good, round);
  }
  history.NextRound();
}

}  // namespace QOR
