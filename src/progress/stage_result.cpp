/*
 * Restarts the round record and measures time from the stamp ClearAndStart takes; that call zeroes
 * _allowTime, so remainTime gives 0 until the caller sets it, and leaves _testWord and _learning
 * untouched.
 */
#include "progress/stage_result.h"

#include "engine/world.h"

StageResult::StageResult(const SheetMyDic* sheetMyDic) : _testWord(sheetMyDic) {}

void StageResult::ClearAndStart() {
  _hitCount = 0;
  _allowTime = 0;
  _oldPlayerWordLevel = 0;
  _delCount = 0;
  _searchUsed = 0;
  _state = QOR::E_PlayResult::Continue;
  _startTime = engine::Time::time();
}

float StageResult::passTime() const { return engine::Time::time() - _startTime; }

float StageResult::remainTime() const {
  const float r = static_cast<float>(_allowTime) - (engine::Time::time() - _startTime);
  return r < 0 ? 0 : r;
}
