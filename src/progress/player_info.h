// The player's save record: settings, apples, score, word level, item counters, reward-video
// bookkeeping, best grades per level and an online-match rating. It is stored as one JSON
// text under "MorvanePlayerInfo"; the apple count also has its own key, "Apple", written at
// every change, which wins over the record's count at the next start.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "progress/saturating.h"
#include "progress/word_history.h"

struct MyDicInfo;

namespace QOR {

struct PvpInfo {
  int32_t _elo = 1000;
  int32_t _winCount = 0;
  int32_t _loseCount = 0;

  PvpInfo() = default;
  PvpInfo(int32_t elo, int32_t winCount, int32_t loseCount)
      : _elo(elo < 0 ? 0 : elo), _winCount(winCount), _loseCount(loseCount) {}
  int32_t _totalCount() const { return SaturatingAdd(_winCount, _loseCount); }
  bool _IsNoGame() const { return _elo == 1000 && _winCount == 0 && _loseCount == 0; }
  static int32_t _EloChangeRandom(int32_t min, int32_t max);  // both ends included
  void Win(int32_t eloChange) { _elo = SaturatingAdd(_elo, eloChange), _winCount = SaturatingAdd(_winCount, 1); }
  void Lose(int32_t eloChange);
  std::string ToString() const;
};

class PlayerInfo {
 public:
  using Clock = std::chrono::system_clock;

  struct StageClearInfo {
    int32_t m_LevelNumber = 0;
    int32_t m_ClearGrade = 0;
    StageClearInfo() = default;
    StageClearInfo(int32_t levelNumber, int32_t clearGrade) : m_LevelNumber(levelNumber), m_ClearGrade(clearGrade) {}
  };

  static constexpr const char* saveKey = "MorvanePlayerInfo";
  static constexpr const char* appleKey = "Apple";
  static constexpr const char* backupKey = "MorvanePlayerInfo.unreadable";  // a record that could not be read
  static constexpr int32_t _appleReward = 100;
  static constexpr int32_t _appleSuccessReward = 3;
  static constexpr int32_t _appleContinue = 40;
  static constexpr int32_t _appleHint = 25;
  static constexpr int32_t m_RewardVideo_MinInterval = 60;

  std::string _verNumber = "1.02";
  int32_t _runCount = 0;
  bool _isTutorial = true;
  float _volume_Bgm = 0.5f;
  float _volume_Sfx = 0.5f;
  int32_t _apple = 100;
  bool scoreLeaderBoardDirty = false;
  PvpInfo _pvpInfo;
  bool _IsPvpWating = false;   // reserved
  int32_t ScoreLast = 0;       // reserved
  int32_t _wordLevel = 200;
  int32_t m_RewardVideo_TotalCount = 0;
  Clock::time_point m_RewardVideo_LastWatchTime = Clock::time_point::min();  // memory only
  std::vector<StageClearInfo> m_Stage_ClearInfo;
  bool m_Stage_ClearInfoDirty = false;
  int32_t m_Item_Search = 0;
  int32_t m_Item_InterMingle = 0;
  int32_t m_DeletePairCount = 0;
  int32_t m_DeleteContinuePairCount = 0;  // reserved

  // Learning options. Off (the defaults), rounds deal and time exactly as they always did.
  enum class E_RoundTime : int32_t { Normal = 0, OneAndHalf = 1, Double = 2, Untimed = 3 };
  bool m_Learn_ReviewByHistory = false;  // earlier words drawn by the review schedule
  bool m_Learn_ReviewOffered = false;    // the review option was offered after the first level choice
  bool m_Learn_ListeningTiles = false;   // English tiles show a speaker and speak when touched
  int32_t m_Learn_RoundTime = 0;         // an E_RoundTime; Untimed is practice (no apples, no level)
  E_RoundTime RoundTime() const;         // the stored value, Normal when out of range

  // The learner's history per word: stored under its own key, in the record's store write.
  WordHistory m_WordHistory;

  // Score: a new best raises both dirty flags.
  int32_t ScoreBest() const { return scoreBest; }
  void SetScoreBest(int32_t v);           // only a larger value is taken
  bool ScoreBestDirty() const { return scoreBestDirty; }
  void SetScoreBestDirty(bool v) { scoreBestDirty = v; }
  int32_t ScoreCur() const { return scoreCur; }
  void SetScoreCur(int32_t v);

  int32_t _wordIndex() const { return _wordLevel - 1; }
  int32_t _wordLevelUp(int32_t upCount);      // clamped to [1, dictionary size]
  int32_t _wordLevelDown(int32_t downCount);

  void _AppleSave() const;  // "Apple" <- _apple
  void _AppleLoad();        // _apple <- "Apple" when present

  // Reward videos: at most one every 60 seconds (the last watch is not stored).
  bool IsCanRewardVideo() const;
  int32_t m_RewardVideo_RemainTime() const;
  bool m_RewardVideo_CanNow() const { return m_RewardVideo_RemainTime() == 0; }
  void m_RewardVideo_WatchSuccess();
  void m_RewardVideo_WatchFail();

  void m_Stage_Clear(int32_t levelNumber, int32_t clearGrade);  // keeps the best grade per level
  bool m_Item_Search_Conume(int32_t v);
  bool m_Item_InterMingle_Consume(int32_t v);

  // The stored JSON form, members in the record's order (one table in the .cpp drives both ways).
  engine::Json ToJson() const;
  std::string ToJsonText() const { return ToJson().dump(); }
  // Reads members by name; missing or mistyped members leave their field as it is.
  // False (nothing applied) when the text is not a JSON object.
  bool FromJsonText(const std::string& text);

  // Seams: the clock and the dictionary size (every read and level change stays inside it).
  static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };
  static inline std::function<int()> DictionarySize;  // empty, or 0 words: no upper bound

 private:
  struct Stored;  // the table of stored members, shared by ToJson and FromJsonText
  double SecondsSinceLastWatch() const;
  int32_t ClampLevel(int32_t level) const;

  int32_t scoreBest = 0;
  bool scoreBestDirty = false;
  int32_t scoreCur = 0;
};

// Fills `pInfo` from the store: the record, then "Apple", the word history, then one more
// start-up counted.
// `loadedFlag` (the game manager's isSaveDataLoaded) is set once the record is read.
void LoadPlayerData(PlayerInfo& pInfo, bool* loadedFlag);
// Writes the whole record, the apple count and the word history in one store write.
void SavePlayerData(const PlayerInfo& pInfo);
// Reads the word history from the store: damaged or newer entries start those words afresh
// (logged once with the count); a text unreadable as a whole is kept under the history's
// backup key and the history starts empty.
void LoadWordHistory(QOR::WordHistory& history);
// Deletes every key of the store.
void ResetPlayerData();

// A per-word learning record (no screen keeps these yet).
struct PlayerWordInfo {
  std::string word;
  int32_t seqNum = 0;
  int32_t totalCnt = 0;
  int32_t collectCnt = 0;
  bool isLastCollect = false;
  int64_t lastTimeFile = 0;  // 100-ns ticks since 1601-01-01 UTC

  PlayerWordInfo() = default;
  explicit PlayerWordInfo(std::string w) : word(std::move(w)) {}
  explicit PlayerWordInfo(const MyDicInfo& info);
  PlayerInfo::Clock::time_point lastTime() const;
  void SetLastTime(PlayerInfo::Clock::time_point t);
  double collectionRate() const { return totalCnt == 0 ? 0.0 : static_cast<double>(collectCnt) / totalCnt; }
};

struct AvataInfo {
  std::string skinId, nameKor, nameEng, resourcePath;
  AvataInfo() = default;
  AvataInfo(std::string id, std::string kor, std::string eng, std::string path)
      : skinId(std::move(id)), nameKor(std::move(kor)), nameEng(std::move(eng)), resourcePath(std::move(path)) {}
};

}  // namespace QOR
