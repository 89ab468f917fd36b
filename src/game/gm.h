// GM, the game manager: the spine of the game. It makes the sheets reachable, loads the save
// record, fixes the game language, owns the game-state flags and runs the two flow loops —
// the lobby loop and the round loop. It also serves the screens: rewards and interstitials,
// texts, speech, sharing and rating, the custom word file, saving, and delayed calls in game
// or real time that outlive the window that asked for them. The layers below reach it only
// through GameServices (core/game_services.h), which it fills when it is made.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dm.h"
#include "core/game_services.h"
#include "core/singleton.h"
#include "data/my_dic_info.h"
#include "data/test_word.h"
#include "engine/language.h"
#include "engine/routine.h"
#include "game/learning_game_link.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"

class Molbane;
class CameraController;
class SheetTextInfo;
class SheetMyDic;
class SheetStageInfo;
struct WordFileResult;

namespace QOR {

class IADS_QOR;
class GoogleAdsManager;
class VelmarAdsManager;

// The flow routine that runs now. EnteringRound lasts until the screen mask has opened on the
// new board; from Round on the board takes touches. Between: neither loop runs (at start-up,
// or for a frame while one loop hands over to the other).
enum class GameFlow { Between, Lobby, EnteringRound, Round };
const char* GameFlowName(GameFlow flow);  // for logs and test traces

}  // namespace QOR

// What the command line tells the game manager before it is made.
struct GMLaunchOptions {
  bool gameTest = false, languageTest = false, adTest = false, frameTest = false;
  engine::SystemLanguage testLanguage = engine::SystemLanguage::English;
  engine::SystemLanguage deviceLanguage = engine::SystemLanguage::Korean;
  // Start-up shows the title (and, for a new record, the starting-level choice) before the
  // lobby. Off for the game's own runs (autoplay, scene shots, tests), which start in the lobby.
  bool titleAtStart = false;
  // A maze run walks itself to the exit, printing a line per event (--autoplay-maze).
  bool mazeAutoplay = false;
  // A stage round plays itself (--autoplay-stage): refusals are printed too.
  bool stageAutoplay = false;
  // A match plays itself: ready at once, one line per event, the program ends after it (--match).
  bool matchAutoplay = false;
};

class GM : public QOR::MonoSingletoneNet<GM> {
 public:
  GM();
  ~GM() override;

  // Test switches (command-line flags; all off in a release).
  bool IsGameTest = false;
  bool IsLanguageTest = false;
  bool IsAdTest = false;
  bool IsFrameTest = false;
  bool isSaveDataLoaded = false;
  engine::SystemLanguage testSystemLanguage = engine::SystemLanguage::English;

  QOR::PlayerInfo playerInfo;
  std::unique_ptr<StageResult> sr;
  Molbane* molbane = nullptr;
  CameraController* cc = nullptr;
  engine::GameObject* gridRoot = nullptr;
  std::unique_ptr<QOR::GoogleAdsManager> googleAdsManager;
  QOR::VelmarAdsManager* velmarAdsManagere = nullptr;  // nothing fills it
  engine::RoutineHandle gmCurrnetCoroutine;
  std::vector<MyDicInfo> customWords;
  RoundLearningLink learningLink;  // the open round's learning record (game/learning_game_link.h)

  static inline engine::SystemLanguage lang = engine::SystemLanguage::Korean;
  static inline const SheetTextInfo* SheetText = nullptr;
  static inline const SheetMyDic* sheetMyDic = nullptr;
  static inline const SheetStageInfo* sheetStage = nullptr;
  static inline int32_t state = QOR::Nothing;

  // Set before the scene loads (from the command line).
  static inline GMLaunchOptions launch;
  // Starts loading the data sheets on another thread, once the assets folder is known. Until
  // the first GM wakes and waits for them, nothing else may touch a dictionary, text or stage
  // sheet (their registration is not guarded). Without it, that GM loads them itself.
  static void ReadSheetsAhead();

  void Awake() override;
  void Start() override;
  void Update() override;  // the screenshot key and word files dropped on the window
  void OnDestroy() override;

  // ---- state flags
  int32_t StateClearToLobbyOrRun();
  int32_t StateClearPvpSetting();
  bool StateIsPvpSetting() const;

  // ---- flow
  void EnterLobby(bool isFadeOutIn, std::function<void()> afterLoadingCallback, bool isInterstitial);
  void EnterPlayMode(bool isFadeOutIn, int wordLevel);
  // A run of the maze mode on a new maze (from the global generator: --seed fixes it).
  void EnterMazeMode();
  // A one-to-one match: the queue, the ready check, the round and the result (game/match_game_link.cpp).
  void EnterMatchMode();
  // A round of stage `stageNumber` (1-based row of the stage sheet) of the hundred-word mode
  // (game/stage_game_link.cpp); a row that cannot be dealt is refused with a message.
  void EnterStageMode(int stageNumber);
  // A round dealt from the learner's own words (up to nine of them, on a board of twice as
  // many tiles); fewer than two words are refused with a centre message. The rounds that
  // follow from the result screens deal them too, until the lobby.
  void EnterMyWordsMode();
  bool IsMyWordsRound() const { return myWordsRound_; }
  void BoardCreateOrigin(const TestWord& testWord, int32_t seed);
  void StageSuccess(StageResult& result);
  void StageFail(StageResult& result);
  engine::RoutineHandle InvokeUnScaledTime(float delayTime, std::function<void()> action);
  engine::RoutineHandle InvokeScaledTime(float delayTime, std::function<void()> action);

  // ---- rewards
  bool OnWatchVideo(std::function<void()> successAction, std::function<void()> failAction);
  bool IsCanRewardAD() const;
  QOR::IADS_QOR* GetRewardVideoPlayer() const;
  void PlayInterStitial(bool bWhenAsyncRewardVideo, float prop);

  // ---- services for the screens
  std::string GetText(const std::string& stringId) const;
  void NoticeShow();
  void StartTextToSpeech(const std::string& message);
  void MarketSearchTest_GoogleAndrodiTTS();
  void MarketSearchTest_OtherTTS();
  void ReadCustomFile();
  // Reads a word file a step per frame, then keeps its words (or says why not, keeping the
  // list there was); one file at a time.
  void ImportWordFile(const std::string& path);
  bool IsImportingWords() const { return wordImport_.IsRunning(); }
  bool ReadUserWordsData();
  void ShareApp(const std::string& msg);
  void RateApp(const std::string& message, const std::string& link);
  void ScrrenShot();

  // ---- save record
  void SavePlayerData(const QOR::PlayerInfo& pInfo) { QOR::SavePlayerData(pInfo); }
  void LoadPlayerData(QOR::PlayerInfo& pInfo) { QOR::LoadPlayerData(pInfo, &isSaveDataLoaded); }
  void LoadedPlayerGameInfoToSetting(const QOR::PlayerInfo& playerGameInfo);
  void ResetPlayerData() { QOR::ResetPlayerData(); }

  // Autoplay and tests: the flow routine that runs now.
  QOR::GameFlow CurrentFlow() const { return flow_; }

 private:
  friend class GMTestAccess;
  engine::Routine FirstFrame();
  engine::Routine LobbyRoutine(bool isFadeOutIn, std::function<void()> afterLoadingCallback);
  engine::Routine RoundRoutine(int wordLevel);
  engine::Routine MazeRoutine(int32_t seed);  // game/maze_game_link.cpp
  engine::Routine MatchRoutine();             // game/match_game_link.cpp
  engine::Routine StageRoutine(int stageNumber);  // game/stage_game_link.cpp
  bool BackKeyTakesEffect(bool honourLock);  // the key went down and the screen takes input
  engine::Rect BoardFreeArea() const;  // where the board is fitted: below the heads-up bar, above the banner
  engine::Routine BoardRoutine(TestWord testWord, int32_t seed);
  engine::Routine SuccessRoutine();
  engine::Routine FailRoutine();
  engine::Routine VideoRoutine(QOR::IADS_QOR* player, std::function<void()> successAction,
                               std::function<void()> failAction);
  engine::Routine InvokeUnScaledTimeIenum(float delayTime, std::function<void()> action);
  engine::Routine InvokeScaledTimeIenum(float delayTime, std::function<void()> action);
  void ContinueFromFail();
  // Commits the open round's learning into the history and saves, when a round is left
  // before it was won (a failed round counts its words still on the board as timed out).
  void FinishRoundLearning();
  void ShowLevelChoice(bool isFadeOutIn, std::function<void()> afterLoadingCallback, bool isInterstitial);
  engine::Routine ImportRoutine(std::string path);
  void ReportWordFile(const WordFileResult& result);
  void ShowCenter(const std::string& msg, float seconds);
  void ConnectServices();  // fills GameServices for the layers below

  QOR::GameFlow flow_ = QOR::GameFlow::Between;
  bool levelChoiceDue_ = false;  // a new record: the title leads to the starting-level choice
  engine::RoutineHandle wordImport_;
  bool myWordsRound_ = false;          // the rounds deal the learner's own words (until the lobby)
  std::vector<MyDicInfo> nextDeck_;    // the words the next such round deals
  std::vector<MyDicInfo> roundDeck_;   // the words the round deals (its TestWord points here)
};
