#include "data/test_word.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/random.h"

using engine::Log;

TestWord::TestWord(const SheetMyDic* sheetMyDic) { GenerateSum(sheetMyDic); }

void TestWord::GenerateSum(const SheetMyDic* sheetMyDic) {
  _sheetMyDic = sheetMyDic;
  const size_t count = sheetMyDic ? sheetMyDic->arr.size() : 0;
  sums.assign(count, 0);
  for (size_t k = 0; k < count; ++k) sums[k] = k == 0 ? 1 : sums[k - 1] + static_cast<int64_t>(k);
  if (sums.empty()) {
    Log::Error("TestWord : the dictionary has no words to choose from");
    return;
  }
  Log::Infof("sums.Last() = ", sums.back());
}

void TestWord::_GenerateWords(int startIndex, int totalWordCount, bool allowDuplication) {
  _wordsIndexs.clear();
  // The weights cover the sheet as it was when they were built.
  const int count = static_cast<int>(std::min(sums.size(), _sheetMyDic ? _sheetMyDic->arr.size() : 0));
  if (startIndex < 0 || startIndex >= count) return;
  _wordsIndexs.push_back(startIndex);

  const int64_t limit = int64_t{startIndex + 1} * (startIndex + 1) / 2;
  const int32_t L = static_cast<int32_t>(std::min<int64_t>(limit, std::numeric_limits<int32_t>::max()));
  std::vector<char> chosen(static_cast<size_t>(startIndex), 0);
  const auto candidatesEnd = sums.begin() + startIndex;
  for (int draw = 1; draw < totalWordCount; ++draw) {
    const int32_t a = engine::Random::Range(1, L);
    // The first position at or above the draw (sums grow strictly), then upwards past chosen ones.
    for (auto it = std::lower_bound(sums.begin(), candidatesEnd, int64_t{a}); it != candidatesEnd; ++it) {
      const size_t j = static_cast<size_t>(it - sums.begin());
      if (!allowDuplication && chosen[j]) continue;
      chosen[j] = 1;
      _wordsIndexs.push_back(static_cast<int32_t>(j));
      break;
    }
  }
}

void TestWord::_GenerateWords(const std::string& startWord, int totalWordCount, bool allowDuplication) {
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
  GenerateSum(sheetMyDic);
  _GenerateWords(startIndex, totalWordCount, allowDuplication);
}

const MyDicInfo* TestWord::_GetMyDicInfo(int index) const {
  if (index < 0 || index >= totalwordCnt() || !_sheetMyDic) return nullptr;
  const size_t position = static_cast<size_t>(_wordsIndexs[static_cast<size_t>(index)]);
  return position < _sheetMyDic->arr.size() ? &_sheetMyDic->arr[position] : nullptr;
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
  return myDicInfo.pumsa != QOR::E_Pumsa::Else;
}
