// The words of one round: the word at the player's level first, then up to `totalWordCount` - 1
// earlier words from a weighted draw. A draw lands on position j with weight j (weight 1 for
// j = 0), so the words just learned come back most and the first words of the dictionary
// rarely; `sums` holds the prefix sums of those weights (sums[k] = 1 + k(k+1)/2), which turn
// the draw into one scan.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sheets.h"
#include "engine/language.h"
#include "engine/random.h"

// The two languages a deal depends on (the board reads them as BoardLanguage). `device`, the
// system language: only on a Korean device do the meaning tiles carry a piece of the Korean
// meaning, elsewhere the English word. `game`, the game language: only when it is Korean do
// the meaning tiles show that piece. The game manager sets both at start-up.
struct DealLanguage {
  static inline engine::SystemLanguage game = engine::SystemLanguage::Korean;
  static inline engine::SystemLanguage device = engine::SystemLanguage::Korean;
};

// What a round's words show on the board: each word tile its English word, each meaning tile
// the word's meaning piece. No two words of one board may show the same text, or the player
// could not tell which tiles belong together.
namespace TileTexts {

// The meaning pieces a word can be dealt: on a Korean device the comma-separated pieces of its
// Korean meaning (not trimmed; an empty piece counts), elsewhere its English word alone.
int PieceCount(const MyDicInfo& word);
std::string_view Piece(const MyDicInfo& word, int index);
// The meaning tiles show the pieces (a Korean device in Korean); otherwise they show the
// English word and only the words themselves can clash.
bool PiecesShown();

// Gives each of `count` words a piece (`chosen[i]`, an index for Piece) so that no two words
// show the same text: a piece that is another word's English word or another word's piece is
// not taken. The piece `wanted[i]` is kept wherever it clashes with nothing, so a deal without
// a clash keeps every wanted piece; otherwise a word takes its next free piece, and words
// earlier in the list give theirs up when that lets every word have one. False (and the wanted
// pieces) when no choice keeps the texts apart.
bool ChooseApart(const MyDicInfo* const* words, int count, const int* wanted, int* chosen);

}  // namespace TileTexts

// A round's words in the making, over a list of words (the dictionary's records or a deck of
// the learner's own words): the level word, then earlier words, each kept apart from the ones
// taken before it (TileTexts). The earlier words are the positions below the level word; a
// list without a level word (levelIndex < 0) offers every position.
class WordPick {
 public:
  WordPick(const std::vector<MyDicInfo>& words, int levelIndex);

  // Positions that may be taken as earlier words: 0 .. CandidateEnd() - 1.
  int CandidateEnd() const { return end_; }
  bool Chosen(int position) const;
  // Not chosen yet, and its texts can be kept apart from every word taken.
  bool Fits(int position);
  // Appends the position when it fits (the level word too); false otherwise.
  bool Take(int position);
  // One draw of the weighted selection (TestWord::_GenerateWords, with the same random calls):
  // lands on an earlier position with weight j (1 for 0), then moves upwards past chosen words,
  // past words that do not fit and past those `skip` names. The position taken, or -1.
  int Draw(engine::Rng& rnd, const std::function<bool(int)>& skip = {});
  const std::vector<int32_t>& Positions() const { return positions_; }

 private:
  const std::vector<MyDicInfo>& words_;
  int end_ = 0;
  int32_t limit_ = 1;  // draws are 1 <= a < limit_
  std::vector<char> chosen_;
  std::vector<const MyDicInfo*> apart_;
  std::vector<int32_t> positions_;
};

class TestWord {
 public:
  std::vector<int32_t> _wordsIndexs;  // the chosen words as positions in Words(); entry 0 is the level word

  explicit TestWord(const SheetMyDic* sheetMyDic);

  int totalwordCnt() const { return static_cast<int>(_wordsIndexs.size()); }

  // Chooses the words from position `startIndex` (the word level - 1). Draws come from the
  // engine's global generator. A start outside the dictionary leaves the list empty. A word
  // whose tiles could not be kept apart from the words chosen before it (TileTexts) is passed
  // over like one already chosen.
  void _GenerateWords(int startIndex, int totalWordCount, bool allowDuplication);
  // The same from the first record whose id is `startWord` (case-sensitive); none: empty list.
  void _GenerateWords(const std::string& startWord, int totalWordCount, bool allowDuplication);
  // Switches to `sheetMyDic` (rebuilding the weights), then selects from the word `startIndex`.
  void _GenerateWords(const SheetMyDic* sheetMyDic, const std::string& startIndex, int totalWordCount,
                      bool allowDuplication);

  // Takes a ready list of positions in the dictionary (a review-schedule draw), in order; a
  // position outside the dictionary, a repeat, or a word whose tiles cannot be kept apart from
  // those before it is left out (and logged).
  void TakeWords(const std::vector<int32_t>& positions);
  // The same for a deck of the learner's own words: positions index `deck`, which must outlive
  // this round's use of the list (until the next TakeWords or _GenerateWords).
  void TakeWords(const std::vector<MyDicInfo>& deck, const std::vector<int32_t>& positions);
  // The words the positions refer to: the deck of the last TakeWords(deck, ...), else the
  // dictionary's records (empty when there is no dictionary).
  const std::vector<MyDicInfo>& Words() const;
  bool IsDeck() const { return deck_ != nullptr; }

  // The record of the index-th chosen word; null outside 0 .. totalwordCnt - 1.
  const MyDicInfo* _GetMyDicInfo(int index) const;
  // That record's English word; empty when there is no such word.
  std::string _GetWordId(int index) const;
  // That record's meaning in `lang`; empty when there is no such word.
  std::string _GetWordMean(int index, engine::SystemLanguage lang) const;

  // A word filter no selection applies: words of three characters or more with a positive
  // grade and a valid, non-empty part of speech.
  static bool IsPassibleWord(const MyDicInfo& myDicInfo);

  // Whether `word` can join `chosen` on one board with every text apart.
  static bool FitsBeside(std::vector<const MyDicInfo*>& chosen, const MyDicInfo& word);

 private:
  void GenerateSum(const SheetMyDic* sheetMyDic);
  void Take(const std::vector<MyDicInfo>& words, const std::vector<int32_t>& positions);

  std::vector<int64_t> sums;
  const SheetMyDic* _sheetMyDic = nullptr;
  const std::vector<MyDicInfo>* deck_ = nullptr;  // the learner's words of a deck round, else null
};
