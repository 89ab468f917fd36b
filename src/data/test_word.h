// The words of one round: the word at the player's level first, then up to `totalWordCount` - 1
// earlier words from a weighted draw. A draw lands on position j with weight j (weight 1 for
// j = 0), so the words just learned come back most and the first words of the dictionary
// rarely; `sums` holds the prefix sums of those weights (sums[k] = 1 + k(k+1)/2), which turn
// the draw into one scan.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/sheets.h"
#include "engine/language.h"

class TestWord {
 public:
  std::vector<int32_t> _wordsIndexs;  // the chosen words as dictionary positions; entry 0 is the level word

  explicit TestWord(const SheetMyDic* sheetMyDic);

  int totalwordCnt() const { return static_cast<int>(_wordsIndexs.size()); }

  // Chooses the words from position `startIndex` (the word level - 1). Draws come from the
  // engine's global generator. A start outside the dictionary leaves the list empty.
  void _GenerateWords(int startIndex, int totalWordCount, bool allowDuplication);
  // The same from the first record whose id is `startWord` (case-sensitive); none: empty list.
  void _GenerateWords(const std::string& startWord, int totalWordCount, bool allowDuplication);
  // Switches to `sheetMyDic` (rebuilding the weights), then selects from the word `startIndex`.
  void _GenerateWords(const SheetMyDic* sheetMyDic, const std::string& startIndex, int totalWordCount,
                      bool allowDuplication);

  // The record of the index-th chosen word; null outside 0 .. totalwordCnt - 1.
  const MyDicInfo* _GetMyDicInfo(int index) const;
  // That record's English word; empty when there is no such word.
  std::string _GetWordId(int index) const;
  // That record's meaning in `lang`; empty when there is no such word.
  std::string _GetWordMean(int index, engine::SystemLanguage lang) const;

  // A word filter no selection applies: words of three characters or more with a positive
  // grade and a valid, non-empty part of speech.
  static bool IsPassibleWord(const MyDicInfo& myDicInfo);

 private:
  void GenerateSum(const SheetMyDic* sheetMyDic);

  std::vector<int64_t> sums;
  const SheetMyDic* _sheetMyDic = nullptr;
};
