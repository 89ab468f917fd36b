// The stage rounds of the hundred-word mode (the game manager's StageRoutine is defined
// beside these): the words a stage deals and the grade a cleared stage gets.
#pragma once
#include <cstdint>
#include <vector>

#include "data/stage_info.h"

// The grade of a stage cleared after `seconds` of its `clearTime`: 3 within half the clear
// time, 2 within three quarters, else 1; one less (at least 1) when a search item was used.
// 0: not cleared (past the clear time, or no clear time).
int StageGrade(float seconds, int clearTime, int searchesUsed);
// `m_IconCount` different dictionary positions, in random order, from the stage's band of a
// hundred words (m_LevelIndex * 100 ... + 99, cut at the dictionary's end).
std::vector<int32_t> StageWords(const StageInfo& stage, int dictionarySize);
