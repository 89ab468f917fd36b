/*
 * Chooses the words of a round and sees to it that their tiles can be told apart. TestWord fills
 * its list of positions either by weighted draws from the dictionary or from a ready list, which
 * it passes through a WordPick. Both routes ask FitsBeside before they accept a word, and that
 * asks ChooseApart whether some choice of meaning pieces keeps all texts different. The positions
 * mean something only together with the list Words() returns, so each route sets or clears the
 * deck as it starts.
 */
#include "data/test_word.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/random.h"

using engine::Log;

// ---- tile texts ------------------------------------------------------------------------------

namespace TileTexts {

namespace {
// Only the device language decides whether words have several pieces. PiecesShown also needs the
// game language, so a Korean device with another game language deals pieces without showing them.
bool DealsPieces() { return DealLanguage::device == engine::SystemLanguage::Korean; }
}  // namespace

bool PiecesShown() { return DealsPieces() && DealLanguage::game == engine::SystemLanguage::Korean; }

// Commas plus one: "a,,b" has 3 pieces and an empty meaning has 1. The count is never 0, which the
// remainders in Take and Move rely on.
int PieceCount(const MyDicInfo& word) {
  if (!DealsPieces()) return 1;
  return 1 + static_cast<int>(std::count(word.meanKorea.begin(), word.meanKorea.end(), ','));
}

// Skips `index` commas, then cuts at the next one. For "a,b,c" and index 1, start becomes 2 and
// the comma at 3 gives "b". For the last piece find returns npos, and substr shortens the
// oversized length to the end. An index past the last piece gives an empty view. The view points
// into `word`, which must outlive it.
std::string_view Piece(const MyDicInfo& word, int index) {
  if (!DealsPieces()) return word.id;
  const std::string_view all = word.meanKorea;
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t comma = all.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  return all.substr(start, all.find(',', start) - start);
}

namespace {

// Different texts may share a hash, so a match still needs a comparison of the texts themselves.
uint64_t Hash(std::string_view text) {
  uint64_t h = 14695981039346656037u;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211u;
  return h;
}

// One deal's words and the pieces given so far (-1: none yet).
class Apart {
 public:
  // `chosen` is the caller's output array, edited in place; -1 keeps words without a piece out of
  // OwnerOf.
  Apart(const MyDicInfo* const* words, int count, int* chosen) : words_(words), count_(count), chosen_(chosen) {
    std::fill(chosen, chosen + count, -1);
  }
  std::string_view Text(int i, int piece) const { return Piece(*words_[i], piece); }
  // Another word's English word: never free.
  bool IsOtherWord(int i, std::string_view text) const {
    for (int j = 0; j < count_; ++j)
      if (j != i && words_[j]->id == text) return true;
    return false;
  }
  // The word other than i that shows `text` as its piece, or -1.
  int OwnerOf(int i, std::string_view text) const {
    for (int j = 0; j < count_; ++j)
      if (j != i && chosen_[j] >= 0 && Text(j, chosen_[j]) == text) return j;
    return -1;
  }
  bool Free(int i, std::string_view text) const { return !IsOtherWord(i, text) && OwnerOf(i, text) < 0; }

  // Word i takes a piece, starting from `first`: a free one if there is, else one whose owner
  // can move to another (an augmenting path; `tried` keeps each text to one look per search).
  bool Take(int i, int first) {
    const int pieces = PieceCount(*words_[i]);
    // The search wraps round: with 3 pieces and first = 2 it looks at 2, 0, 1.
    for (int k = 0; k < pieces; ++k)
      if (const int p = (first + k) % pieces; Free(i, Text(i, p))) return chosen_[i] = p, true;
    tried_.clear();
    return Move(i, first);
  }

 private:
  // Takes a text from its owner if the owner can find another. Say word 0 has "x,y" and holds x,
  // and word 1 has only "x": word 1 marks x as tried, word 0 moves on to y, and word 1 gets x. A
  // piece is assigned only after its owner has moved, so a failed search leaves `chosen_` as it
  // was.
  bool Move(int i, int first) {
    const int pieces = PieceCount(*words_[i]);
    for (int k = 0; k < pieces; ++k) {
      const int p = (first + k) % pieces;
      const std::string_view text = Text(i, p);
      if (IsOtherWord(i, text) || std::find(tried_.begin(), tried_.end(), text) != tried_.end()) continue;
      // Marked before the recursion: otherwise two words wanting each other's piece would call
      // Move without end.
      tried_.push_back(text);
      const int owner = OwnerOf(i, text);
      if (owner < 0 || Move(owner, chosen_[owner] + 1)) return chosen_[i] = p, true;
    }
    return false;
  }

  const MyDicInfo* const* words_;
  int count_;
  int* chosen_;
  std::vector<std::string_view> tried_;
};

}  // namespace

// `wanted` and `chosen` must be separate arrays, because Apart fills `chosen` with -1 while
// `wanted` is still being read.
bool ChooseApart(const MyDicInfo* const* words, int count, const int* wanted, int* chosen) {
  auto keepWanted = [&] { return std::copy(wanted, wanted + count, chosen), false; };
  // Most deals clash nowhere: then every wanted piece stays. Texts are told apart by a hash
  // first (most of a round's words are alike in length).
  constexpr int kQuick = 64;
  const bool shown = PiecesShown();
  // More than kQuick words do not fit the fixed arrays, so they skip the quick check and go to the
  // full one.
  bool clash = count > kQuick;
  if (!clash) {
    uint64_t idHash[kQuick], pieceHash[kQuick];
    std::string_view pieces[kQuick];
    for (int i = 0; i < count; ++i) {
      idHash[i] = Hash(words[i]->id);
      pieces[i] = Piece(*words[i], wanted[i]);
      pieceHash[i] = shown ? Hash(pieces[i]) : 0;
    }
    auto same = [](uint64_t ha, std::string_view a, uint64_t hb, std::string_view b) { return ha == hb && a == b; };
    for (int i = 0; i < count && !clash; ++i)
      for (int j = i + 1; j < count && !clash; ++j) {
        // No choice of pieces can separate two equal English words, so the search is pointless.
        if (same(idHash[i], words[i]->id, idHash[j], words[j]->id)) return keepWanted();  // the word tiles clash
        clash = shown && (same(pieceHash[i], pieces[i], pieceHash[j], pieces[j]) ||
                          same(pieceHash[i], pieces[i], idHash[j], words[j]->id) ||
                          same(pieceHash[j], pieces[j], idHash[i], words[i]->id));
      }
    if (!clash) return std::copy(wanted, wanted + count, chosen), true;
  }
  // Needed again: the quick check stops at its first clash, perhaps before it meets two equal
  // words, and large deals skipped it.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (words[i]->id == words[j]->id) return keepWanted();  // the word tiles themselves clash
  if (!shown) return std::copy(wanted, wanted + count, chosen), true;
  Apart apart(words, count, chosen);
  for (int i = 0; i < count; ++i) {
    // Words before i already hold a piece but may still be moved by Take. If Take fails,
    // keepWanted overwrites the partial choice.
    if (apart.Free(i, apart.Text(i, wanted[i]))) chosen[i] = wanted[i];
    else if (!apart.Take(i, wanted[i])) return keepWanted();
  }
  return true;
}

}  // namespace TileTexts

// ---- the round's words -----------------------------------------------------------------------

TestWord::TestWord(const SheetMyDic* sheetMyDic) { GenerateSum(sheetMyDic); }

void TestWord::GenerateSum(const SheetMyDic* sheetMyDic) {
  _sheetMyDic = sheetMyDic;
  const size_t count = sheetMyDic ? sheetMyDic->arr.size() : 0;
  sums.assign(count, 0);
  // Gives 1, 2, 4, 7, 11 and so on: each step from k - 1 to k adds k, the weight of position k.
  for (size_t k = 0; k < count; ++k) sums[k] = k == 0 ? 1 : sums[k - 1] + static_cast<int64_t>(k);
  if (sums.empty()) {
    Log::Error("TestWord : the dictionary has no words to choose from");
    return;
  }
  Log::Infof("sums.Last() = ", sums.back());
}

void TestWord::_GenerateWords(int startIndex, int totalWordCount, bool allowDuplication) {
  _wordsIndexs.clear();
  deck_ = nullptr;
  // The weights cover the sheet as it was when they were built.
  const int count = static_cast<int>(std::min(sums.size(), _sheetMyDic ? _sheetMyDic->arr.size() : 0));
  if (startIndex < 0 || startIndex >= count) return;
  _wordsIndexs.push_back(startIndex);

  // For startIndex 4 this is 25 / 2 = 12, so draws run from 1 to 11. The candidates' sums are 1,
  // 2, 4, 7: a draw of 5 to 7 lands on position 3, and one of 8 to 11 lies past them all and adds
  // no word. The list can therefore end up shorter than asked.
  const int64_t limit = int64_t{startIndex + 1} * (startIndex + 1) / 2;
  const int32_t L = static_cast<int32_t>(std::min<int64_t>(limit, std::numeric_limits<int32_t>::max()));
  std::vector<char> chosen(static_cast<size_t>(startIndex), 0);
  std::vector<const MyDicInfo*> apart{&_sheetMyDic->arr[static_cast<size_t>(startIndex)]};  // each chosen word once
  const auto candidatesEnd = sums.begin() + startIndex;
  for (int draw = 1; draw < totalWordCount; ++draw) {
    const int32_t a = engine::Random::Range(1, L);
    // The first position at or above the draw (sums grow strictly), then upwards past chosen ones
    // and past words that cannot share a board with them.
    for (auto it = std::lower_bound(sums.begin(), candidatesEnd, int64_t{a}); it != candidatesEnd; ++it) {
      const size_t j = static_cast<size_t>(it - sums.begin());
      // A word chosen before depends on allowDuplication alone; FitsBeside would refuse it, since
      // it clashes with itself.
      if (chosen[j] ? !allowDuplication : !FitsBeside(apart, _sheetMyDic->arr[j])) continue;
      if (!chosen[j]) apart.push_back(&_sheetMyDic->arr[j]);
      chosen[j] = 1;
      _wordsIndexs.push_back(static_cast<int32_t>(j));
      break;
    }
  }
}

// Whether `word` can join `chosen` on one board with every text apart. Only a word with a text
// in common with them needs the full choice.
bool TestWord::FitsBeside(std::vector<const MyDicInfo*>& chosen, const MyDicInfo& word) {
  const bool pieces = TileTexts::PiecesShown();
  auto shows = [pieces](const MyDicInfo& w, std::string_view text) {
    if (w.id == text) return true;
    if (pieces)
      for (int p = 0, n = TileTexts::PieceCount(w); p < n; ++p)
        if (TileTexts::Piece(w, p) == text) return true;
    return false;
  };
  // The words in `chosen` are expected to fit together already. A newcomer sharing no text with
  // them cannot disturb that, so the costly choice is skipped.
  bool shared = false;
  for (const MyDicInfo* c : chosen) {
    shared = shared || shows(*c, word.id);
    if (pieces)
      for (int p = 0, n = TileTexts::PieceCount(word); p < n && !shared; ++p) shared = shows(*c, TileTexts::Piece(word, p));
  }
  if (!shared) return true;
  // Added only to hand ChooseApart one array, and removed again before returning, so the caller's
  // list is unchanged. Which pieces are wanted does not matter here, only whether a choice exists.
  chosen.push_back(&word);
  std::vector<int> wanted(chosen.size(), 0), given(chosen.size());
  const bool fits = TileTexts::ChooseApart(chosen.data(), static_cast<int>(chosen.size()), wanted.data(), given.data());
  chosen.pop_back();
  return fits;
}

void TestWord::_GenerateWords(const std::string& startWord, int totalWordCount, bool allowDuplication) {
  // Stays -1 when no record matches, which makes the overload below clear the list and stop.
  int start = -1;
  if (_sheetMyDic) {
    const auto& arr = _sheetMyDic->arr;
    auto it = std::find_if(arr.begin(), arr.end(), [&](const MyDicInfo& info) { return info.id == startWord; });
    if (it != arr.end()) start = static_cast<int>(it - arr.begin());
  }
  _GenerateWords(start, totalWordCount, allowDuplication);
}

void TestWord::_GenerateWords(const SheetMyDic* sheetMyDic, const std::string& startIndex, int totalWordCount,
                              bool allowDuplication) {
  // Must come first: the search and the draws read the sheet and sums set here.
  GenerateSum(sheetMyDic);
  _GenerateWords(startIndex, totalWordCount, allowDuplication);
}

void TestWord::TakeWords(const std::vector<int32_t>& positions) {
  // Cleared before the call to Words(), which would otherwise return the previous deck.
  deck_ = nullptr;
  Take(Words(), positions);
}

void TestWord::TakeWords(const std::vector<MyDicInfo>& deck, const std::vector<int32_t>& positions) {
  deck_ = &deck;
  Take(deck, positions);
}

// Each position passes through WordPick::Take in order, so of two clashing words the earlier one
// stays.
void TestWord::Take(const std::vector<MyDicInfo>& words, const std::vector<int32_t>& positions) {
  _wordsIndexs.clear();
  WordPick pick(words, -1);
  int left = 0;
  for (int32_t p : positions) left += !pick.Take(p);
  _wordsIndexs = pick.Positions();
  if (left > 0) Log::Warningf("TestWord : ", left, " of the round's words left out (outside the list, repeated, or clashing)");
}

const std::vector<MyDicInfo>& TestWord::Words() const {
  static const std::vector<MyDicInfo> none;
  if (deck_) return *deck_;
  return _sheetMyDic ? _sheetMyDic->arr : none;
}

const MyDicInfo* TestWord::_GetMyDicInfo(int index) const {
  if (index < 0 || index >= totalwordCnt()) return nullptr;
  const std::vector<MyDicInfo>& words = Words();
  const size_t position = static_cast<size_t>(_wordsIndexs[static_cast<size_t>(index)]);
  // Checked again because the list may have shrunk since the positions were chosen. The pointer
  // holds only while that list is unchanged.
  return position < words.size() ? &words[position] : nullptr;
}

std::string TestWord::_GetWordId(int index) const {
  const MyDicInfo* info = _GetMyDicInfo(index);
  return info ? info->id : std::string();
}

std::string TestWord::_GetWordMean(int index, engine::SystemLanguage lang) const {
  const MyDicInfo* info = _GetMyDicInfo(index);
  return info ? info->GetMean(lang) : std::string();
}

bool TestWord::IsPassibleWord(const MyDicInfo& myDicInfo) {
  if (myDicInfo.id.size() <= 2 || myDicInfo.grade <= 0) return false;
  if (QOR::HasFlag(myDicInfo.pumsa, QOR::E_Pumsa::Error)) return false;
  // Else rules a word out only as the whole value, whereas the Error flag does so in any
  // combination.
  return myDicInfo.pumsa != QOR::E_Pumsa::Else;
}

// ---- a round's words in the making -----------------------------------------------------------

WordPick::WordPick(const std::vector<MyDicInfo>& words, int levelIndex) : words_(words) {
  const int count = static_cast<int>(words.size());
  // A level position past the end is cut to the list's size, which makes every position a
  // candidate.
  end_ = levelIndex < 0 ? count : std::min(levelIndex, count);
  // The seed's bound: L = (s + 1)^2 / 2 for level position s (here the candidates' end).
  const int64_t limit = int64_t{end_ + 1} * (end_ + 1) / 2;
  limit_ = static_cast<int32_t>(std::min<int64_t>(limit, std::numeric_limits<int32_t>::max()));
  chosen_.assign(words.size(), 0);
}

bool WordPick::Chosen(int position) const {
  return position >= 0 && static_cast<size_t>(position) < chosen_.size() && chosen_[static_cast<size_t>(position)];
}

bool WordPick::Fits(int position) {
  if (position < 0 || static_cast<size_t>(position) >= words_.size() || Chosen(position)) return false;
  return TestWord::FitsBeside(apart_, words_[static_cast<size_t>(position)]);
}

// Does not compare with end_, so the level word can be taken too. apart_ keeps pointers into
// words_, which must therefore stay alive and unchanged as long as this object is used.
bool WordPick::Take(int position) {
  if (!Fits(position)) return false;
  chosen_[static_cast<size_t>(position)] = 1;
  apart_.push_back(&words_[static_cast<size_t>(position)]);
  positions_.push_back(position);
  return true;
}

// Makes exactly one random call, whatever the outcome, so a seeded sequence stays in step.
int WordPick::Draw(engine::Rng& rnd, const std::function<bool(int)>& skip) {
  const int64_t a = rnd.Next(1, limit_);
  // The first position whose prefix sum 1 + j(j+1)/2 reaches the draw, then upwards.
  int lo = 0, hi = end_;
  // Binary search on the formula, without a table. With end_ = 5 and a = 6, mid goes 2 (sum 4, too
  // low), 4 (sum 11), 3 (sum 7), and lo ends at 3.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (1 + int64_t{mid} * (mid + 1) / 2 >= a) hi = mid;
    else lo = mid + 1;
  }
  for (int j = lo; j < end_; ++j) {
    if (Chosen(j) || (skip && skip(j))) continue;
    // A word that does not fit only moves the scan on. Positions below the landing point are not
    // tried, so -1 does not mean that no word is left.
    if (Take(j)) return j;
  }
  return -1;
}
