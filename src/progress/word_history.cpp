// The learner's per-word history and its compact stored text.
#include "progress/word_history.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <vector>

#include "data/my_dic_info.h"
#include "progress/player_info.h"

namespace QOR {

// Looks the view up without building a string. Null means the word has no record; the pointer goes
// bad once the history is cleared or read again.
const WordRecord* WordHistory::Find(std::string_view key) const {
  auto it = words_.find(key);
  return it == words_.end() ? nullptr : &it->second;
}

// The reference stays good while other words are added, since the map never moves its nodes; Clear
// and FromText end it.
WordRecord& WordHistory::At(const std::string& key) { return words_[key]; }

// Sorts pointers into the map rather than copies, so the result must be used before words_ is
// cleared. The key order makes equal histories give equal text, whatever the hash order.
std::vector<const WordHistory::Entry*> WordHistory::Sorted() const {
  std::vector<const Entry*> sorted;
  sorted.reserve(words_.size());
  for (const Entry& e : words_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->first < b->first; });
  return sorted;
}

void WordHistory::SetKnown(const std::string& key, bool known) {
  // Undoing a mark on a word never met leaves no empty record behind.
  if (!known && !Find(key)) return;
  At(key).known = known;
}

void WordHistory::ForEach(const std::function<void(const std::string&, const WordRecord&)>& visit) const {
  for (const Entry* e : Sorted()) visit(e->first, e->second);
}

// ---- stored form ------------------------------------------------------------------------------

namespace {

constexpr std::string_view kMagic = "wh";

// The confused text is shown, never parsed: only the characters that would break the line go.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// Whole unsigned numbers separated by single spaces, each at most `max`.
bool ReadNumbers(std::string_view text, std::vector<uint64_t>& out) {
  out.clear();
  size_t at = 0;
  // With <= a trailing space still yields one last empty piece, which fails below; empty text
  // fails the same way.
  while (at <= text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view piece = text.substr(at, end - at);
    uint64_t value = 0;
    if (piece == "-") value = std::numeric_limits<uint64_t>::max();  // "never"
    else {
      // from_chars takes no sign or leading space, and the ptr test refuses leftovers such as the
      // x in 12x. Field limits are left to FromText.
      const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
      if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) return false;
    }
    out.push_back(value);
    at = end + 1;
  }
  return true;
}

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

}  // namespace

std::string WordHistory::ToText() const {
  // The newest day seen becomes the base, so no distance below is negative.
  int32_t baseDay = 0;
  for (const auto& [key, r] : words_) baseDay = std::max(baseDay, r.lastSeenDay);
  std::string out = std::string(kMagic) + std::to_string(kVersion) + ' ' + std::to_string(round_) + ' ' +
                    std::to_string(baseDay) + '\n';
  out.reserve(out.size() + words_.size() * 32);
  for (const Entry* e : Sorted()) {
    const std::string& key = e->first;
    const WordRecord& r = e->second;
    // Days and rounds are written as distances back from the header's, which keeps them short.
    const std::string days = r.lastSeenDay > 0 ? std::to_string(baseDay - r.lastSeenDay) : "-";
    // With base day 20000 a word seen on 19997 is written as 3 days, and with round 50 a lastRound
    // of 48 as 2. A lastRound beyond round_ gives 0, since the unsigned subtraction would wrap.
    const std::string rounds = r.lastRound <= round_ ? std::to_string(round_ - r.lastRound) : "0";
    out += key;
    out += '\t';
    out += std::to_string(kVersion) + ' ' + std::to_string(r.dealt) + ' ' + std::to_string(r.cleared) + ' ' +
           std::to_string(r.timedOut) + ' ' + std::to_string(r.wrongPaired) + ' ' + days + ' ' + rounds + ' ' +
           std::to_string(r.interval) + ' ' + std::to_string(r.ease) + ' ' + std::to_string(r.streak) + ' ' +
           (r.known ? '1' : '0');
    if (!r.confusedWith.empty()) out += '\t' + OneLine(r.confusedWith);
    out += '\n';
  }
  return out;
}

// Clears first, so a false return leaves the history empty, while empty text counts as a valid new
// history. Header trouble refuses the whole text; a bad entry costs only its own word.
bool WordHistory::FromText(const std::string& text, int* dropped) {
  Clear();
  if (dropped) *dropped = 0;
  if (text.empty()) return true;
  std::string_view all = text;
  const size_t headerEnd = std::min(all.find('\n'), all.size());
  std::string_view header = all.substr(0, headerEnd);
  if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
  // The header: "wh" and the version, the round number, the base day. A newer version's
  // header is read as far as it is known; its entries tell their own version.
  if (header.substr(0, kMagic.size()) != kMagic) return false;
  header.remove_prefix(kMagic.size());
  // Our version has exactly three fields; a newer one may add fields after them.
  size_t third = header.find(' ');
  // Looks for the third space, where our three fields end: in "2 12 20000 7" it stands before the
  // 7, so only "2 12 20000" is read. Without a third space the whole header is read.
  if (third != std::string_view::npos) third = header.find(' ', third + 1);
  if (third != std::string_view::npos) third = header.find(' ', third + 1);
  std::vector<uint64_t> head;
  // Version 0 is refused, and extra fields are accepted only from a version above kVersion. A dash
  // reads as the largest uint64_t, so it fails in each of the three fields.
  if (!ReadNumbers(header.substr(0, third), head) || head.size() != 3 || head[0] == 0 || head[0] == kNever ||
      (third != std::string_view::npos && head[0] <= static_cast<uint64_t>(kVersion)) ||
      head[1] > std::numeric_limits<uint32_t>::max() || head[2] > std::numeric_limits<int32_t>::max())
    return false;
  const uint32_t round = static_cast<uint32_t>(head[1]);
  const int32_t baseDay = static_cast<int32_t>(head[2]);

  int bad = 0;
  std::vector<uint64_t> n;
  for (size_t at = headerEnd + 1; at < all.size();) {
    const size_t end = std::min(all.find('\n', at), all.size());
    std::string_view line = all.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    const std::string_view key = line.substr(0, tab);
    const std::string_view rest = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    const size_t tab2 = rest.find('\t');
    const std::string_view numbers = rest.substr(0, tab2);
    const std::string_view confused = tab2 == std::string_view::npos ? std::string_view() : rest.substr(tab2 + 1);
    auto fits = [](uint64_t v, uint64_t max) { return v <= max; };
    // The size test must come before n is indexed. Cleared and timed-out counts may not exceed
    // dealt, and a day distance must be below baseDay, since one equal to it would give day 0,
    // which means never. A dash fits only the day field, and of two valid entries with one key the
    // first wins.
    const bool ok = !key.empty() && tab != std::string_view::npos && ReadNumbers(numbers, n) && n.size() == 11 &&
                    n[0] == static_cast<uint64_t>(kVersion) && fits(n[1], 65535) && fits(n[2], n[1]) &&
                    fits(n[3], n[1]) && fits(n[4], 65535) && (n[5] == kNever || n[5] < static_cast<uint64_t>(baseDay)) &&
                    fits(n[6], round) && fits(n[7], 65535) && n[8] >= 10 && n[8] <= 50 && fits(n[9], 255) &&
                    fits(n[10], 1) && !Find(key);
    if (!ok) {
      ++bad;  // damaged, repeated or from a newer version: this word starts afresh
      continue;
    }
    WordRecord r;
    r.dealt = static_cast<uint16_t>(n[1]);
    r.cleared = static_cast<uint16_t>(n[2]);
    r.timedOut = static_cast<uint16_t>(n[3]);
    r.wrongPaired = static_cast<uint16_t>(n[4]);
    r.lastSeenDay = n[5] == kNever ? 0 : baseDay - static_cast<int32_t>(n[5]);
    // Cannot wrap: n[6] was checked to be at most round.
    r.lastRound = round - static_cast<uint32_t>(n[6]);
    r.interval = static_cast<uint16_t>(n[7]);
    r.ease = static_cast<uint8_t>(n[8]);
    r.streak = static_cast<uint8_t>(n[9]);
    r.known = n[10] == 1;
    r.confusedWith = std::string(confused);
    words_.emplace(std::string(key), std::move(r));
  }
  round_ = round;
  if (dropped) *dropped = bad;
  return true;
}

std::string HistoryKey(const MyDicInfo& word, bool myWords) { return myWords ? "my:" + word.id : word.id; }

// The result points into the caller's key, which must outlive it; a key shorter than three
// characters comes back whole.
std::string_view HistoryWord(std::string_view key) {
  return key.substr(0, 3) == "my:" ? key.substr(3) : key;
}

int32_t TodayNumber() {
  using namespace std::chrono;
  // Whole hours divided by 24 drop the part day: 49 hours give 2.
  return static_cast<int32_t>(duration_cast<hours>(PlayerInfo::Now().time_since_epoch()).count() / 24);
}

}  // namespace QOR
