// The round record: the words dealt, the time allowed and when the round started, the pairs
// removed, how it ended, and the word level it started from. The game manager keeps one and
// reuses it for every round.
#pragma once
#include <cstdint>

#include "data/test_word.h"
#include "progress/round_learning.h"

namespace QOR {
enum class E_PlayResult { Continue = 0, Success = 1, Fail = 2 };
}  // namespace QOR

class StageResult {
 public:
  explicit StageResult(const SheetMyDic* sheetMyDic);
  TestWord _testWord;
  int32_t _hitCount = 100;
  int32_t _allowTime = 0;
  QOR::E_PlayResult _state = QOR::E_PlayResult::Continue;
  int32_t _oldPlayerWordLevel = 0;
  float _startTime = 0;
  int32_t _delCount = 0;
  int32_t _searchUsed = 0;  // search items spent this round (a stage's grade counts them)
  QOR::RoundLearning _learning;  // what the round taught about its words (result screens, history)

  void ClearAndStart();
  float passTime() const;
  float remainTime() const;  // never below 0
};
