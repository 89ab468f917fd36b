#include "progress/player_info.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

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

PlayerInfo::E_RoundTime PlayerInfo::RoundTime() const {
  return m_Learn_RoundTime >= 0 && m_Learn_RoundTime <= 3 ? static_cast<E_RoundTime>(m_Learn_RoundTime) : E_RoundTime::Normal;
}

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

// ---- the stored form ---------------------------------------------------------------------------
// Each stored struct has one table of (key, member) in the record's order; writing and reading
// both walk it, so a member is stored and read back by the same line.

namespace {
template <class Owner, class T>
struct Member {
  const char* key;
  T Owner::*field;
};
template <class Owner, class T>
constexpr Member<Owner, T> M(const char* key, T Owner::*field) { return {key, field}; }

constexpr auto kPvpMembers = std::make_tuple(M("_elo", &PvpInfo::_elo), M("_winCount", &PvpInfo::_winCount),
                                             M("_loseCount", &PvpInfo::_loseCount));
constexpr auto kClearMembers = std::make_tuple(M("m_LevelNumber", &PlayerInfo::StageClearInfo::m_LevelNumber),
                                               M("m_ClearGrade", &PlayerInfo::StageClearInfo::m_ClearGrade));

// Stored values. Scalars are written as they are; the nested structs through their tables.
template <class T>
Json Value(const T& v) { return v; }
Json Value(const PvpInfo& v);
Json Value(const std::vector<PlayerInfo::StageClearInfo>& v);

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
void Read(const Json& j, const char* k, PvpInfo& f);
void Read(const Json& j, const char* k, std::vector<PlayerInfo::StageClearInfo>& f);

template <class Owner, class... T>
Json WriteMembers(const Owner& o, const std::tuple<Member<Owner, T>...>& table) {
  Json j = Json::object();
  std::apply([&](const auto&... m) { ((j[m.key] = Value(o.*m.field)), ...); }, table);
  return j;
}

template <class Owner, class... T>
void ReadMembers(const Json& j, Owner& o, const std::tuple<Member<Owner, T>...>& table) {
  std::apply([&](const auto&... m) { (Read(j, m.key, o.*m.field), ...); }, table);
}

Json Value(const PvpInfo& v) { return WriteMembers(v, kPvpMembers); }

Json Value(const std::vector<PlayerInfo::StageClearInfo>& v) {
  Json a = Json::array();
  for (const auto& c : v) a.push_back(WriteMembers(c, kClearMembers));
  return a;
}

// A nested object is read only when the member is an object: it fills the fields it has.
void Read(const Json& j, const char* k, PvpInfo& f) {
  if (auto it = j.find(k); it != j.end() && it->is_object()) ReadMembers(*it, f, kPvpMembers);
}

// The list is replaced as a whole when the member is an array; entries that are not objects
// are skipped.
void Read(const Json& j, const char* k, std::vector<PlayerInfo::StageClearInfo>& f) {
  auto it = j.find(k);
  if (it == j.end() || !it->is_array()) return;
  std::vector<PlayerInfo::StageClearInfo> clears;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    PlayerInfo::StageClearInfo c;
    ReadMembers(e, c, kClearMembers);
    clears.push_back(c);
  }
  f = std::move(clears);
}
}  // namespace

// The record's own table (a member of the class, for its private score fields).
struct PlayerInfo::Stored {
  static constexpr auto members = std::make_tuple(
      M("_verNumber", &PlayerInfo::_verNumber), M("_runCount", &PlayerInfo::_runCount),
      M("_isTutorial", &PlayerInfo::_isTutorial), M("_volume_Bgm", &PlayerInfo::_volume_Bgm),
      M("_volume_Sfx", &PlayerInfo::_volume_Sfx), M("_apple", &PlayerInfo::_apple),
      M("scoreBest", &PlayerInfo::scoreBest), M("scoreBestDirty", &PlayerInfo::scoreBestDirty),
      M("scoreCur", &PlayerInfo::scoreCur), M("scoreLeaderBoardDirty", &PlayerInfo::scoreLeaderBoardDirty),
      M("_pvpInfo", &PlayerInfo::_pvpInfo), M("_IsPvpWating", &PlayerInfo::_IsPvpWating),
      M("ScoreLast", &PlayerInfo::ScoreLast), M("_wordLevel", &PlayerInfo::_wordLevel),
      M("m_RewardVideo_TotalCount", &PlayerInfo::m_RewardVideo_TotalCount),
      M("m_Stage_ClearInfo", &PlayerInfo::m_Stage_ClearInfo),
      M("m_Stage_ClearInfoDirty", &PlayerInfo::m_Stage_ClearInfoDirty), M("m_Item_Search", &PlayerInfo::m_Item_Search),
      M("m_Item_InterMingle", &PlayerInfo::m_Item_InterMingle),
      M("m_DeletePairCount", &PlayerInfo::m_DeletePairCount),
      M("m_DeleteContinuePairCount", &PlayerInfo::m_DeleteContinuePairCount),
      M("m_Learn_ReviewByHistory", &PlayerInfo::m_Learn_ReviewByHistory),
      M("m_Learn_ReviewOffered", &PlayerInfo::m_Learn_ReviewOffered),
      M("m_Learn_ListeningTiles", &PlayerInfo::m_Learn_ListeningTiles),
      M("m_Learn_RoundTime", &PlayerInfo::m_Learn_RoundTime));
};

Json PlayerInfo::ToJson() const { return WriteMembers(*this, Stored::members); }

bool PlayerInfo::FromJsonText(const std::string& text) {
  const Json j = engine::ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return false;
  ReadMembers(j, *this, Stored::members);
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
  LoadWordHistory(pInfo.m_WordHistory);
  if (loadedFlag) *loadedFlag = true;
  pInfo._runCount = SaturatingAdd(pInfo._runCount, 1);
}

void LoadWordHistory(QOR::WordHistory& history) {
  using QOR::WordHistory;
  const std::string text = engine::Prefs::GetString(WordHistory::saveKey);
  int dropped = 0;
  if (!history.FromText(text, &dropped)) {
    engine::Prefs::SetString(WordHistory::backupKey, text);
    engine::Log::Errorf("word history under \"", WordHistory::saveKey, "\" is not readable; kept under \"",
                        WordHistory::backupKey, "\", the history starts empty");
  } else if (dropped > 0) {
    engine::Log::Warningf("word history: ", dropped, " damaged or newer entries dropped (those words start afresh), ",
                          history.size(), " kept");
  }
}

// The record, the apple count and the word history go in one write: a store that fails
// part-way keeps none of them, so the apples of a won round are never stored without the level
// that came with them, nor a round's history without its record.
void SavePlayerData(const PlayerInfo& pInfo) {
  engine::Prefs::SetMany({{PlayerInfo::saveKey, pInfo.ToJsonText()},
                          {PlayerInfo::appleKey, pInfo._apple},
                          {QOR::WordHistory::saveKey, pInfo.m_WordHistory.ToText()}});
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
