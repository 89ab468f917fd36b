// What the windows, the services and the screens ask of the game around them, without
// knowing the game manager: the save record and the round record, entering the lobby or a
// round, saving, texts, delayed calls, reward videos and interstitials, speech, sharing and
// rating, and what the manager read at start-up (the game language, the sheets, the state
// flags). The game manager fills it in when it is made and empties the hooks and records when
// it goes (game/gm.cpp); tests may put probes in. Any member may be empty: the caller then
// leaves that piece out, as it does before there is a game manager.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/language.h"

struct MyDicInfo;
class SheetMyDic;
class SheetTextInfo;
class SheetStageInfo;
class StageResult;

namespace QOR {

class PlayerInfo;

// Flow bits (mask 7) and match bits (mask 240).
enum E_GameState : int32_t {
  Nothing = 0,
  Lobby = 1,
  PlayModeRun = 2,
  PlayModePause = 4,
  PvpWatingOther = 16,
  PvpReadyWating = 32,
  PvpReadyed = 64,
  PvpStarted = 128,
  All = 2147483647,
};

}  // namespace QOR

struct GameServices {
  // ---- read at start-up; they stay when the game manager goes, as the sheets do
  engine::SystemLanguage lang = engine::SystemLanguage::Korean;  // the game language
  const SheetTextInfo* texts = nullptr;
  const SheetMyDic* dictionary = nullptr;
  const SheetStageInfo* stages = nullptr;  // the hundred-word mode's stages
  const int32_t* state = nullptr;  // the game-state flags (E_GameState)
  bool HasState(int32_t flags) const { return state && (*state & flags) != 0; }

  // ---- while the game manager lives
  QOR::PlayerInfo* player = nullptr;  // the save record
  StageResult* round = nullptr;       // the round record, from the manager's first frame on
  const std::vector<MyDicInfo>* myWords = nullptr;  // the learner's own words (the word file), maybe empty
  std::function<void(bool isFadeOutIn, int wordLevel)> enterPlayMode;
  std::function<void()> enterMazeMode;  // a run of the maze mode on a new maze
  std::function<void()> enterMatchMode;  // a one-to-one match (the queue first)
  std::function<void(int stageNumber)> enterStageMode;  // a round of the hundred-word stage (1-based)
  std::function<void()> enterMyWordsMode;  // a round dealt from the learner's own word list
  // The match room's network view: a remote call by name to the other player of the room
  // ("_OtherReadyRpc"), and the ready check's refusal; empty outside a match.
  std::function<void(const std::string& call)> sendRoomCall;
  std::function<void()> matchRefused;
  std::function<void(bool isFadeOutIn, std::function<void()> afterLoading, bool isInterstitial)> enterLobby;
  std::function<void()> save;  // the whole save record, in one store write
  std::function<std::string(const std::string& textId)> text;  // in the game language
  // Runs `action` after `seconds` of real time on the game manager, so it outlives the screen
  // or window that asked; false (nothing scheduled) while the manager is switched off.
  std::function<bool(float seconds, std::function<void()> action)> invokeUnScaledTime;
  // A reward video: true when one starts; `fail` also runs when none is ready.
  std::function<bool(std::function<void()> success, std::function<void()> fail)> watchVideo;
  std::function<void(bool whenAsyncRewardVideo, float chance)> playInterstitial;
  std::function<void(const std::string& message)> speak;  // "" stops the speech
  std::function<void(const std::string& message)> share;
  std::function<void(const std::string& message, const std::string& link)> rate;
  std::function<void(const std::string& message, float seconds)> centerMessage;  // the centre message
  std::function<void()> noticeShow;      // the notice as a confirmation window
  std::function<void()> readCustomFile;  // the player's word file in the download folder
  std::function<bool()> isMatchSetting;  // an online match is being set up
  std::function<bool()> isGameTest;      // test mode (debug keys, the log viewer)

  // The game manager goes: the records and hooks are emptied, what it read at start-up stays.
  void ManagerGone() {
    GameServices kept;
    kept.lang = lang;
    kept.texts = texts;
    kept.dictionary = dictionary;
    kept.stages = stages;
    kept.state = state;
    *this = std::move(kept);
  }
};

// The one instance for the whole program.
inline GameServices& Game() {
  static GameServices services;
  return services;
}
