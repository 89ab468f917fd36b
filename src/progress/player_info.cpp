#include "progress/player_info.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/my_dic_info.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/random.h"

namespace QOR {
using engine::Json;

int32_t PvpInfo::_EloChangeRandom(int32_t min, int32_t max) { return engine::Random::Range(min, max + 1); }

void PvpInfo::Lose(int32_t eloChange) {
  _loseCount = SaturatingAdd(_loseCount, 1);
  _elo = std::max(0, SaturatingSub(_elo, eloChange));
}

std::string PvpInfo::ToString() const {
  return "elo(" + std::to_string(_elo) + ") winCount(" + std::to_string(_winCount) + ") _loseCount(" +
         std::to_string(_loseCount) + ")";
}

void PlayerInfo::SetScoreBest(int32_t v) {
  if (v <= scoreBest) return;
  scoreBest = v;
  scoreBestDirty = scoreLeaderBoardDirty = true;
}

void PlayerInfo::SetScoreCur(int32_t v) {
  scoreCur = v;
  if (v > scoreBest) {
    scoreBest = v;
    scoreBestDirty = scoreLeaderBoardDirty = true;
  }
}

int32_t PlayerInfo::ClampLevel(int32_t level) const {
  // An unknown or empty dictionary (a broken sheet) gives no upper bound: the stored level
  // must survive a start on which the words could not be read.
  const int size = DictionarySize ? DictionarySize() : 0;
  return std::clamp(level, 1, size > 0 ? size : INT_MAX);
}

int32_t PlayerInfo::_wordLevelUp(int32_t upCount) { return _wordLevel = ClampLevel(SaturatingAdd(_wordLevel, upCount)); }
int32_t PlayerInfo::_wordLevelDown(int32_t downCount) { return _wordLevel = ClampLevel(SaturatingSub(_wordLevel, downCount)); }

void PlayerInfo::_AppleSave() const { engine::Prefs::SetInt(appleKey, _apple); }
void PlayerInfo::_AppleLoad() { _apple = std::max(0, engine::Prefs::GetInt(appleKey, _apple)); }  // never negative

double PlayerInfo::SecondsSinceLastWatch() const {
  if (m_RewardVideo_LastWatchTime == Clock::time_point::min()) return 1e18;  // never watched
  return std::chrono::duration<double>(Now() - m_RewardVideo_LastWatchTime).count();
}

bool PlayerInfo::IsCanRewardVideo() const { return SecondsSinceLastWatch() > 60.0; }

int32_t PlayerInfo::m_RewardVideo_RemainTime() const {
  const double since = SecondsSinceLastWatch();
  if (since >= 1e17) return 0;
  const double remain = m_RewardVideo_MinInterval - std::trunc(since);
  return remain > 0 ? static_cast<int32_t>(std::min(remain, 2e9)) : 0;
}

void PlayerInfo::m_RewardVideo_WatchSuccess() {
  m_RewardVideo_TotalCount = SaturatingAdd(m_RewardVideo_TotalCount, 1);
  m_RewardVideo_LastWatchTime = Now();
}

void PlayerInfo::m_RewardVideo_WatchFail() { m_RewardVideo_LastWatchTime = Now(); }

void PlayerInfo::m_Stage_Clear(int32_t levelNumber, int32_t clearGrade) {
  for (auto& info : m_Stage_ClearInfo) {
    if (info.m_LevelNumber != levelNumber) continue;
    if (info.m_ClearGrade >= clearGrade) return;
    info.m_ClearGrade = clearGrade;
    m_Stage_ClearInfoDirty = true;
    return;
  }
  m_Stage_ClearInfo.emplace_back(levelNumber, clearGrade);
  m_Stage_ClearInfoDirty = true;
}

bool PlayerInfo::m_Item_Search_Conume(int32_t v) {
  if (m_Item_Search < v) return false;
  m_Item_Search = SaturatingSub(m_Item_Search, v);
  return true;
}

bool PlayerInfo::m_Item_InterMingle_Consume(int32_t v) {
  if (m_Item_InterMingle < v) return false;
  m_Item_InterMingle = SaturatingSub(m_Item_InterMingle, v);
  return true;
}

Json PlayerInfo::ToJson() const {
  Json j = Json::object();
  j["_verNumber"] = _verNumber;
  j["_runCount"] = _runCount;
  j["_isTutorial"] = _isTutorial;
  j["_volume_Bgm"] = _volume_Bgm;
  j["_volume_Sfx"] = _volume_Sfx;
  j["_apple"] = _apple;
  j["scoreBest"] = scoreBest;
  j["scoreBestDirty"] = scoreBestDirty;
  j["scoreCur"] = scoreCur;
  j["scoreLeaderBoardDirty"] = scoreLeaderBoardDirty;
  j["_pvpInfo"] = {{"_elo", _pvpInfo._elo}, {"_winCount", _pvpInfo._winCount}, {"_loseCount", _pvpInfo._loseCount}};
  j["_IsPvpWating"] = _IsPvpWating;
  j["ScoreLast"] = ScoreLast;
  j["_wordLevel"] = _wordLevel;
  j["m_RewardVideo_TotalCount"] = m_RewardVideo_TotalCount;
  Json clears = Json::array();
  for (const auto& c : m_Stage_ClearInfo) clears.push_back({{"m_LevelNumber", c.m_LevelNumber}, {"m_ClearGrade", c.m_ClearGrade}});
  j["m_Stage_ClearInfo"] = clears;
  j["m_Stage_ClearInfoDirty"] = m_Stage_ClearInfoDirty;
  j["m_Item_Search"] = m_Item_Search;
  j["m_Item_InterMingle"] = m_Item_InterMingle;
  j["m_DeletePairCount"] = m_DeletePairCount;
  j["m_DeleteContinuePairCount"] = m_DeleteContinuePairCount;
  return j;
}

namespace {
// Member readers that leave the field alone when the member is missing or of another type.
// Every whole number of the record is a count, a score, a level or a grade: a stored value
// outside [0, 2^31 - 1] (an edited or damaged record) is held at the nearer end, never wrapped.
void Read(const Json& j, const char* k, int32_t& f) {
  if (auto v = engine::ReadIntIn(j, k, 0, INT32_MAX)) f = static_cast<int32_t>(*v);
}
void Read(const Json& j, const char* k, bool& f) {
  if (auto v = engine::ReadBool(j, k)) f = *v;
}
// Floats are the volumes: held into [0, 1]; an infinite or NaN number keeps the field, so a
// volume that cannot be written back as a JSON number never enters the record.
void Read(const Json& j, const char* k, float& f) {
  if (auto v = engine::ReadNumber(j, k); v && std::isfinite(*v)) f = static_cast<float>(std::clamp(*v, 0.0, 1.0));
}
void Read(const Json& j, const char* k, std::string& f) {
  if (auto v = engine::ReadString(j, k)) f = *v;
}
}  // namespace

bool PlayerInfo::FromJsonText(const std::string& text) {
  const Json j = engine::ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return false;
  Read(j, "_verNumber", _verNumber);
  Read(j, "_runCount", _runCount);
  Read(j, "_isTutorial", _isTutorial);
  Read(j, "_volume_Bgm", _volume_Bgm);
  Read(j, "_volume_Sfx", _volume_Sfx);
  Read(j, "_apple", _apple);
  Read(j, "scoreBest", scoreBest);
  Read(j, "scoreBestDirty", scoreBestDirty);
  Read(j, "scoreCur", scoreCur);
  Read(j, "scoreLeaderBoardDirty", scoreLeaderBoardDirty);
  if (auto it = j.find("_pvpInfo"); it != j.end() && it->is_object()) {
    Read(*it, "_elo", _pvpInfo._elo);
    Read(*it, "_winCount", _pvpInfo._winCount);
    Read(*it, "_loseCount", _pvpInfo._loseCount);
  }
  Read(j, "_IsPvpWating", _IsPvpWating);
  Read(j, "ScoreLast", ScoreLast);
  Read(j, "_wordLevel", _wordLevel);
  Read(j, "m_RewardVideo_TotalCount", m_RewardVideo_TotalCount);
  if (auto it = j.find("m_Stage_ClearInfo"); it != j.end() && it->is_array()) {
    std::vector<StageClearInfo> clears;
    for (const auto& e : *it) {
      if (!e.is_object()) continue;
      StageClearInfo c;
      Read(e, "m_LevelNumber", c.m_LevelNumber);
      Read(e, "m_ClearGrade", c.m_ClearGrade);
      clears.push_back(c);
    }
    m_Stage_ClearInfo = std::move(clears);
  }
  Read(j, "m_Stage_ClearInfoDirty", m_Stage_ClearInfoDirty);
  Read(j, "m_Item_Search", m_Item_Search);
  Read(j, "m_Item_InterMingle", m_Item_InterMingle);
  Read(j, "m_DeletePairCount", m_DeletePairCount);
  Read(j, "m_DeleteContinuePairCount", m_DeleteContinuePairCount);
  // Every read keeps the level inside the dictionary: level N deals word N, so 0, a negative
  // level or one past the last word would deal an empty board.
  _wordLevel = ClampLevel(_wordLevel);
  return true;
}

void LoadPlayerData(PlayerInfo& pInfo, bool* loadedFlag) {
  const std::string text = engine::Prefs::GetString(PlayerInfo::saveKey);
  if (text.empty()) {
    engine::Log::Info("Data가 없습니다");
    pInfo._isTutorial = true;
  } else if (!pInfo.FromJsonText(text)) {
    // Keep the damaged text where a person can recover it; the defaults stay, and the
    // next save writes a whole record again.
    engine::Prefs::SetString(PlayerInfo::backupKey, text);
    engine::Log::Errorf("save record under \"", PlayerInfo::saveKey, "\" is not readable JSON; kept under \"",
                        PlayerInfo::backupKey, "\", starting from the defaults");
  }
  pInfo._AppleLoad();
  if (loadedFlag) *loadedFlag = true;
  pInfo._runCount = SaturatingAdd(pInfo._runCount, 1);
}

// The record and the apple count go in one write: a store that fails part-way keeps neither,
// so the apples of a won round are never stored without the level that came with them.
void SavePlayerData(const PlayerInfo& pInfo) {
  engine::Prefs::SetMany({{PlayerInfo::saveKey, pInfo.ToJsonText()}, {PlayerInfo::appleKey, pInfo._apple}});
}

void ResetPlayerData() { engine::Prefs::DeleteAll(); }

namespace {
// File time: 100-ns ticks since 1601-01-01 UTC; the Unix epoch is 11644473600 s later.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;
}  // namespace

PlayerWordInfo::PlayerWordInfo(const MyDicInfo& info) : word(info.id), seqNum(info.seqNum) {
  SetLastTime(PlayerInfo::Now());
}

PlayerInfo::Clock::time_point PlayerWordInfo::lastTime() const {
  const auto ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>(lastTimeFile - kUnixEpochInFileTime);
  return PlayerInfo::Clock::time_point(std::chrono::duration_cast<PlayerInfo::Clock::duration>(ticks));
}

void PlayerWordInfo::SetLastTime(PlayerInfo::Clock::time_point t) {
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(t.time_since_epoch());
  lastTimeFile = ticks.count() + kUnixEpochInFileTime;
}

}  // namespace QOR
