#include "game/gm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <system_error>

#include "board/board_language.h"
#include "board/camera_controller.h"
#include "board/molbane.h"
#include "core/json_array_helper.h"
#include "core/qor_util.h"
#include "core/sm.h"
#include "data/custom_words.h"
#include "data/word_file.h"
#include "data/sheets.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/os.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/speech.h"
#include "engine/threads.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "progress/review_schedule.h"
#include "game/board_game_link.h"
#include "game/learning_game_link.h"
#include "screens/canvas_fail.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_play.h"
#include "screens/canvas_success.h"
#include "screens/canvas_title.h"
#include "screens/screen_format.h"
#include "services/ads.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/confirm_windows.h"
#include "ui/layout_helpers.h"
#include "ui/log_viewer.h"
#include "ui/qor_esc_control.h"
#include "services/google_play_manager.h"

using namespace QOR;

// ---- the flow ------------------------------------------------------------------------------

const char* QOR::GameFlowName(GameFlow flow) {
  switch (flow) {
    case GameFlow::Lobby: return "lobby";
    case GameFlow::EnteringRound: return "entering round";
    case GameFlow::Round: return "round";
    case GameFlow::Between: break;
  }
  return "between";
}

// ---- the sheets ------------------------------------------------------------------------------

namespace {
// The three sheets live for the whole run, shared by everything that reads them.
struct GameSheets {
  SheetTextInfo text;
  SheetMyDic dictionary;
  SheetStageInfo stage;
  bool loaded = false;
};
// Reading and parsing the sheets (the dictionary's parse is most of it), on the thread that
// started it: ReadSheetsAhead's worker, or the first GM to wake when nothing was started.
void LoadSheets(GameSheets& s) {
  s.text.Load("text.tsv");
  s.dictionary.Load("dictionary.tsv");
  s.stage.Load("stage.tsv");
}
GameSheets& SheetObjects() {
  static GameSheets s;
  return s;
}
// The worker loading the sheets ahead; the sheets are its own until it is waited for. What it
// logs comes with it, to be written as the GM wakes (when its own load would have said it).
std::future<std::vector<engine::LogEntry>>& SheetsAhead() {
  static std::future<std::vector<engine::LogEntry>> ahead;
  return ahead;
}

GameSheets& Sheets() {
  GameSheets& s = SheetObjects();
  if (!s.loaded) {
    s.loaded = true;
    if (SheetsAhead().valid()) {
      for (const engine::LogEntry& line : SheetsAhead().get()) engine::Log::Write(line.level, line.text);
    } else {
      LoadSheets(s);
    }
  }
  return s;
}
constexpr float kForever = std::numeric_limits<float>::max();
}  // namespace

// ---- creation --------------------------------------------------------------------------------

GM::GM() = default;
GM::~GM() = default;

void GM::ReadSheetsAhead() {
  GameSheets& s = SheetObjects();  // made here: the sheets register themselves as they are made
  if (!engine::kHaveThreads || s.loaded || SheetsAhead().valid()) return;
  try {
    SheetsAhead() = std::async(std::launch::async, [&s] {
      engine::Log::HoldThisThread();
      LoadSheets(s);
      return engine::Log::TakeHeld();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the first GM loads them as it wakes.
  }
}

void GM::Awake() {
  MonoSingletoneNet::Awake();
  if (!IsFirst) return;
  IsGameTest = IsGameTest || launch.gameTest;
  IsLanguageTest = IsLanguageTest || launch.languageTest;
  IsAdTest = IsAdTest || launch.adTest;
  IsFrameTest = IsFrameTest || launch.frameTest;
  if (launch.languageTest) testSystemLanguage = launch.testLanguage;
  if (!IsGameTest) {
    engine::World::Current().targetFrameRate = 57;
    engine::Log::SetEnabled(false);
    engine::World::Current().runInBackground = false;
  }
  GameSheets& sheets = Sheets();
  SheetText = &sheets.text;
  sheetMyDic = &sheets.dictionary;
  sheetStage = &sheets.stage;
  lang = IsLanguageTest ? testSystemLanguage : launch.deviceLanguage;
  BoardLanguage::game = lang;
  BoardLanguage::device = launch.deviceLanguage;
  PlayerInfo::DictionarySize = [] { return sheetMyDic ? static_cast<int>(sheetMyDic->arr.size()) : 0; };
  ConnectServices();
  // Speech made off the main thread is played from here, once a frame.
  engine::World::Current().AddFrameSystem([] { engine::Speech::Update(); });
}

void GM::ConnectServices() {
  GameServices& s = Game();
  s.lang = lang;
  s.texts = SheetText;
  s.dictionary = sheetMyDic;
  s.stages = sheetStage;
  s.state = &state;
  s.player = &playerInfo;
  s.round = sr.get();
  s.myWords = &customWords;
  s.enterPlayMode = [this](bool isFadeOutIn, int wordLevel) { EnterPlayMode(isFadeOutIn, wordLevel); };
  s.enterMazeMode = [this] { EnterMazeMode(); };
  s.enterMatchMode = [this] { EnterMatchMode(); };
  s.enterStageMode = [this](int stageNumber) { EnterStageMode(stageNumber); };
  s.enterMyWordsMode = [this] { EnterMyWordsMode(); };
  s.enterLobby = [this](bool isFadeOutIn, std::function<void()> afterLoading, bool isInterstitial) {
    EnterLobby(isFadeOutIn, std::move(afterLoading), isInterstitial);
  };
  s.save = [this] { SavePlayerData(playerInfo); };
  s.text = [this](const std::string& id) { return GetText(id); };
  s.invokeUnScaledTime = [this](float seconds, std::function<void()> action) {
    if (!gameObject()->activeInHierarchy()) return false;
    InvokeUnScaledTime(seconds, std::move(action));
    return true;
  };
  s.watchVideo = [this](std::function<void()> success, std::function<void()> fail) {
    return OnWatchVideo(std::move(success), std::move(fail));
  };
  s.playInterstitial = [this](bool whenAsync, float chance) { PlayInterStitial(whenAsync, chance); };
  s.speak = [this](const std::string& message) { StartTextToSpeech(message); };
  s.share = [this](const std::string& message) { ShareApp(message); };
  s.rate = [this](const std::string& message, const std::string& link) { RateApp(message, link); };
  s.centerMessage = [this](const std::string& message, float seconds) { ShowCenter(message, seconds); };
  s.noticeShow = [this] { NoticeShow(); };
  s.readCustomFile = [this] { ReadCustomFile(); };
  s.isMatchSetting = [this] { return StateIsPvpSetting(); };
  s.isGameTest = [this] { return IsGameTest; };
}

void GM::Start() {
  if (!IsFirst) return;
  // The frame counter overlay shows only in frame-test mode (looked up once the whole scene is
  // switched on, so the scene's own activation cannot undo it).
  if (auto* counter = engine::World::Current().FindObjectOfType<QorFrameCounter>(true))
    counter->gameObject()->SetActive(IsFrameTest);
  // The log viewer likewise, in test mode only.
  if (auto* viewer = engine::World::Current().FindObjectOfType<LogViewer>(true))
    viewer->gameObject()->SetActive(IsGameTest);
  StartCoroutine(FirstFrame());
}

void GM::OnDestroy() {
  if (IsFirst) {
    PlayerInfo::DictionarySize = nullptr;
    Game().ManagerGone();
  }
  MonoSingletoneNet::OnDestroy();
}

// The back key of the lobby and round loops. It waits, like a finger, while the root input
// gate is closed: a window is opening or closing then, and a pause window opened over one that
// is still closing would get its time scale back in the wrong order (the closing window
// restores the game's speed under the new one, which then restores a stopped clock). In a
// round a back-key lock also holds it.
bool GM::BackKeyTakesEffect(bool honourLock) {
  if (!engine::World::Current().input().BackKeyDown() || !Canvas_Root::IsInteractable()) return false;
  return !honourLock || QorEscControl::_LockState() != E_QorEscControl::Lock;
}

void GM::Update() {
  if (!IsFirst) return;
  const engine::Input& input = engine::World::Current().input();
  if (input.ScreenshotKeyDown()) ScrrenShot();
  // A word file dropped on the window is read as the word-file question would read a.txt.
  if (!input.DroppedFiles().empty()) ImportWordFile(input.DroppedFiles().front());
}

engine::Routine GM::FirstFrame() {
  // A new record (nothing stored yet) chooses its starting level after the title.
  levelChoiceDue_ = !engine::Prefs::HasKey(PlayerInfo::saveKey);
  LoadPlayerData(playerInfo);  // keeps the stored level inside the dictionary
  LoadedPlayerGameInfoToSetting(playerInfo);
  engine::World& world = engine::World::Current();
  if (!gridRoot) gridRoot = world.Find("Grid");
  if (!molbane) molbane = Molbane::inst();
  if (molbane) ConnectBoardToGame(*this, *molbane);
  if (molbane) ConnectLearningToGame(*this, *molbane);
  ReadUserWordsData();  // the learner's own words, for the lobby's my-words rounds
  if (!cc) cc = world.FindObjectOfType<CameraController>(true);
  if (cc) cc->Clear();
  sr = std::make_unique<StageResult>(sheetMyDic);
  Game().round = sr.get();
  // The start-up flow: the title leads to the lobby (through the level choice on a first run);
  // runs of the game's own start in the lobby.
  if (launch.titleAtStart && Canvas_Title::inst()) {
    Canvas_Root::HideAll.Invoke();
    Canvas_Title::inst()->Show();
  } else {
    levelChoiceDue_ = false;
    EnterLobby(false, nullptr, false);
  }
  if (!sheetMyDic || sheetMyDic->arr.empty()) {
    // Without words no round can be dealt: say so instead of showing empty boards.
    Canvas_OneClickWindow::GetNewWindow(GetText("Txid_Ui_WordDataError"), nullptr, kForever, 0);
  }
  co_await engine::WaitForNextFrame();
}

void GM::LoadedPlayerGameInfoToSetting(const PlayerInfo& playerGameInfo) {
  if (SM* sm = SM::inst()) {
    sm->SetBgmVolume(playerGameInfo._volume_Bgm);
    sm->volumeSfx = playerGameInfo._volume_Sfx;
  }
}

// ---- state flags -----------------------------------------------------------------------------

int32_t GM::StateClearToLobbyOrRun() { return state &= ~(Lobby | PlayModeRun | PlayModePause); }
int32_t GM::StateClearPvpSetting() { return state &= ~(PvpWatingOther | PvpReadyWating | PvpReadyed | PvpStarted); }
bool GM::StateIsPvpSetting() const { return (state & (PvpWatingOther | PvpReadyed | PvpReadyWating | PvpStarted)) != 0; }

// ---- lobby -------------------------------------------------------------------------------------

void GM::EnterLobby(bool isFadeOutIn, std::function<void()> afterLoadingCallback, bool isInterstitial) {
  FinishRoundLearning();
  myWordsRound_ = false;
  if (levelChoiceDue_ && Canvas_Init::inst()) {
    levelChoiceDue_ = false;
    return ShowLevelChoice(isFadeOutIn, std::move(afterLoadingCallback), isInterstitial);
  }
  if (!googleAdsManager) {
    googleAdsManager = std::make_unique<GoogleAdsManager>();
    googleAdsManager->isAdTest = IsAdTest;
    googleAdsManager->InitGoogleAdmob();
    googleAdsManager->ShowBanner();
  }
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(LobbyRoutine(isFadeOutIn, std::move(afterLoadingCallback)));
}

engine::Routine GM::LobbyRoutine(bool isFadeOutIn, std::function<void()> afterLoadingCallback) {
  flow_ = GameFlow::Lobby;
  state = StateClearToLobbyOrRun() | Lobby;
  if (cc) cc->Clear();
  QorEscControl::_Clear();
  if (SM* sm = SM::inst()) sm->PlayBgmRandom();
  if (isFadeOutIn && Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenOpen();
  if (molbane) molbane->ClearAndDestroy();
  Canvas_Root::HideAll.Invoke();
  // Nothing shows the last round's words now: a round of the learner's own words lets go of them.
  if (sr && sr->_testWord.IsDeck()) sr->_testWord.TakeWords(std::vector<int32_t>{});
  // Every window that stops the clock is gone now. Each of them puts back the scale it found
  // when it closes, so windows that opened over one another and closed out of order can leave
  // a stopped clock behind; the lobby always starts with a running one.
  engine::Time::SetTimeScale(1);
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Show();
  if (afterLoadingCallback) afterLoadingCallback();
  if (isFadeOutIn && Canvas_Fade::inst()) {
    co_await Canvas_Fade::inst()->MaskScreenClose();
    co_await engine::WaitForNextFrame();
  } else {
    co_await engine::WaitForNextFrame();
  }
  StartTextToSpeech("");
  if (!isFadeOutIn) {
    const std::string version = engine::Settings::String("app.version", "1.0.0");
    if (engine::Prefs::GetString("NoticeVersion") != version) {
      engine::Prefs::SetString("NoticeVersion", version);
      // Once per new version, to a player who came in through the title.
      if (launch.titleAtStart && Canvas_Notice::inst()) Canvas_Notice::inst()->Show();
    }
  }
  while (true) {
    if ((state & Lobby) == 0) break;
    // The store says once that it cannot keep what is written (the error log says why).
    if (engine::Prefs::TakeCannotSaveNotice()) ShowCenter(GetText("Txid_CannotSaveData"), 4);
    if (BackKeyTakesEffect(false)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->OnOption();
    }
    co_await engine::WaitForNextFrame();
  }
  flow_ = GameFlow::Between;
}

// ---- round ---------------------------------------------------------------------------------------

void GM::EnterMazeMode() {
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(MazeRoutine(engine::Random::Range(INT32_MIN, INT32_MAX)));
}

void GM::EnterPlayMode(bool /*isFadeOutIn*/, int wordLevel) {
  FinishRoundLearning();
  // The result screens' next round and retry stay with the learner's own words.
  if (myWordsRound_) return EnterMyWordsMode();
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(RoundRoutine(wordLevel));
}

engine::Routine GM::RoundRoutine(int wordLevel) {
  flow_ = GameFlow::EnteringRound;
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenOpen();
  QorEscControl::_Clear();
  state = StateClearToLobbyOrRun() | PlayModeRun;
  sr->ClearAndStart();
  if (myWordsRound_) {
    roundDeck_ = std::move(nextDeck_);
    std::vector<int32_t> positions(roundDeck_.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int32_t>(i);
    sr->_testWord.TakeWords(roundDeck_, positions);
  } else if (playerInfo.m_Learn_ReviewByHistory && sheetMyDic) {
    // The earlier words by the review schedule: the words missed come back soon.
    sr->_testWord.TakeWords(Review::DrawRoundWords(&playerInfo.m_WordHistory, sheetMyDic->arr, wordLevel - 1));
  } else {
    sr->_testWord._GenerateWords(wordLevel - 1, 9, false);
  }
  {
    // The round's words are made ready to speak before the first touch.
    std::vector<std::string> words;
    for (int i = 0; i < sr->_testWord.totalwordCnt(); ++i) words.push_back(sr->_testWord._GetWordId(i));
    engine::Speech::Prepare(words, "en");
  }
  // The learner's round time: 188 s, one and a half times or twice that, or untimed practice,
  // whose allowed time never runs out (so the time-out below never comes).
  sr->_allowTime = Canvas_Play::AllowTimeFor(playerInfo.RoundTime());
  sr->_startTime = engine::Time::time();
  learningLink.Open(*sr, engine::Time::time());
  if (SM* sm = SM::inst()) sm->PlayBgmRandom();
  Canvas_Root::HideAll.Invoke();
  const int32_t seed = engine::Random::Range(INT32_MIN, INT32_MAX);
  BoardCreateOrigin(sr->_testWord, seed);
  if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->Show();
  playerInfo.SetScoreBestDirty(false);
  if (Canvas_Play* play = Canvas_Play::inst()) {
    play->Show();
    play->SetToSingle();
    if (myWordsRound_) ShowMyWordsHeading(sr->_testWord);
  }
  co_await engine::WaitForSecondsRealtime(0.5f);
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenClose();
  flow_ = GameFlow::Round;  // the board takes touches from here on
  while (true) {
    if ((state & PlayModeRun) == 0) break;
    if (engine::Prefs::TakeCannotSaveNotice()) ShowCenter(GetText("Txid_CannotSaveData"), 4);
    // A full-screen advert suspends the round: it is neither won nor lost under the card.
    const bool suspended = googleAdsManager && googleAdsManager->IsShowingFullScreen();
    if (!suspended && molbane && molbane->IsStageClear() && sr->_state == E_PlayResult::Continue) StageSuccess(*sr);
    if (!suspended && sr->remainTime() <= 0 && sr->_state == E_PlayResult::Continue) StageFail(*sr);
    if (BackKeyTakesEffect(true)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else if (Canvas_Play::inst()) Canvas_Play::inst()->OnOption();
    }
    co_await engine::WaitForNextFrame();
  }
  flow_ = GameFlow::Between;
}

void GM::BoardCreateOrigin(const TestWord& testWord, int32_t seed) { StartCoroutine(BoardRoutine(testWord, seed)); }

engine::Routine GM::BoardRoutine(TestWord testWord, int32_t seed) {
  if (molbane) {
    constexpr int kRows = 12, kColumns = 4;
    const engine::Vec3 cell(2, 1, 1);
    molbane->_GenerateBoard(kRows, kColumns, cell, 2 * testWord.totalwordCnt(), seed, testWord);
    if (auto centre = molbane->Get_ItemsCenterWorld(); centre && cc && cc->camMainHolder) {
      // The whole board between the heads-up bar and the banner, at any window size.
      cc->freeArea = [this] { return BoardFreeArea(); };
      cc->FitBoard(*centre, {kColumns * cell.x, kRows * cell.y});
    }
  }
  co_return;
}

// The window less the play screen's heads-up bar and the banner, in window pixels.
engine::Rect GM::BoardFreeArea() const {
  const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
  const float top = Canvas_Play::inst() ? std::clamp(Canvas_Play::inst()->HudBottomPixels(), 0.0f, height) : 0.0f;
  float bottom = height;
  if (engine::GameObject* banner = engine::World::Current().Find("Ads_HouseBanner"); banner && banner->activeInHierarchy())
    if (engine::GameObject* strip = banner->FindChild("Strip"))
      if (auto* rect = strip->GetComponent<engine::RectTransform>()) bottom = std::clamp(rect->ScreenRect().y, top, height);
  return {0, top, width, bottom - top};
}

void GM::StageSuccess(StageResult& result) {
  if (result._state == E_PlayResult::Success) return;
  StartCoroutine(SuccessRoutine());
}

engine::Routine GM::SuccessRoutine() {
  sr->_state = E_PlayResult::Success;
  sr->_oldPlayerWordLevel = playerInfo._wordLevel;
  // Untimed practice pays no apples and keeps the level.
  const bool practice = Canvas_Play::IsPractice(sr.get());
  if (!myWordsRound_ && !practice) playerInfo._wordLevelUp(1);  // the learner's own words are no step of the dictionary
  if (!myWordsRound_) InvokeUnScaledTime(1, [this] {
    if (Canvas_Play::inst()) Canvas_Play::inst()->LevelText(playerInfo._wordLevel);
  });
  if (!practice) playerInfo._apple = QOR::SaturatingAdd(playerInfo._apple, PlayerInfo::_appleSuccessReward);
  // The new level is written the moment the round is won, in one write with the apples
  // (SavePlayerData stores the apple count too): neither a quit before the success screen
  // saves nor a store that fails part-way may keep the apples and lose the level. The
  // round's learning goes into the history in the same write.
  learningLink.Close(playerInfo.m_WordHistory, false);
  SavePlayerData(playerInfo);
  if (GooglePlayManager* gpgs = GooglePlayManager::inst()) gpgs->ReportRoundWon();
  co_await engine::WaitForSeconds(0.5f);
  if (Canvas_Success::inst()) Canvas_Success::inst()->Show();
}

void GM::StageFail(StageResult& result) {
  if (result._state == E_PlayResult::Fail) return;
  StartCoroutine(FailRoutine());
}

engine::Routine GM::FailRoutine() {
  sr->_state = E_PlayResult::Fail;
  sr->_oldPlayerWordLevel = playerInfo._wordLevel;
  if (!myWordsRound_) InvokeUnScaledTime(1, [this] {
    if (Canvas_Play::inst()) Canvas_Play::inst()->LevelText(playerInfo._wordLevel);
  });
  co_await engine::WaitForSeconds(0.5f);
  if (Canvas_Fail::inst()) Canvas_Fail::inst()->Show();
}

namespace {
// Once, after the first run's level choice: should rounds bring back the words the learner
// misses? The answer is the option and is stored at once with the question marked as asked; a
// window closed without an answer is a no. Then `then` (the lobby).
engine::Routine OfferReviewRoutine(PlayerInfo& player, std::function<void()> then) {
  auto yes = std::make_shared<bool>(false);
  engine::Weak<engine::GameObject> window = Canvas_Init::AskReviewByHistory([yes] { *yes = true; });
  // The handle stays in the routine's frame and the condition looks at it by reference (GCC 12
  // destroys a non-trivial capture copied into a co_await expression twice).
  co_await engine::WaitUntil([&window] { return !window; });
  player.m_Learn_ReviewByHistory = *yes;
  player.m_Learn_ReviewOffered = true;
  QOR::SavePlayerData(player);
  if (then) then();
}
}  // namespace

// The first run's starting level: the lobby waits until the player has confirmed one, and the
// record is stored with it at once, so a later run goes from the title to the lobby.
void GM::ShowLevelChoice(bool isFadeOutIn, std::function<void()> afterLoadingCallback, bool isInterstitial) {
  gmCurrnetCoroutine.Stop();
  flow_ = GameFlow::Between;
  Canvas_Root::HideAll.Invoke();
  Canvas_Init* init = Canvas_Init::inst();
  init->onChosen = [this, isFadeOutIn, afterLoadingCallback = std::move(afterLoadingCallback), isInterstitial](int level) {
    if (level > 0) {
      playerInfo._wordLevel = level;
      playerInfo._wordLevelUp(0);  // inside the dictionary
      SavePlayerData(playerInfo);
    }
    if (playerInfo.m_Learn_ReviewOffered) return EnterLobby(isFadeOutIn, afterLoadingCallback, isInterstitial);
    StartCoroutine(OfferReviewRoutine(playerInfo, [this, isFadeOutIn, afterLoadingCallback, isInterstitial] {
      EnterLobby(isFadeOutIn, afterLoadingCallback, isInterstitial);
    }));
  };
  init->Show();
}

void GM::ContinueFromFail() {
  if (Canvas_Fail::inst()) Canvas_Fail::inst()->Hide();
  sr->_state = E_PlayResult::Continue;
  sr->_startTime = engine::Time::time();
}

// ---- delayed calls -------------------------------------------------------------------------------

engine::RoutineHandle GM::InvokeUnScaledTime(float delayTime, std::function<void()> action) {
  return StartCoroutine(InvokeUnScaledTimeIenum(delayTime, std::move(action)));
}

engine::RoutineHandle GM::InvokeScaledTime(float delayTime, std::function<void()> action) {
  return StartCoroutine(InvokeScaledTimeIenum(delayTime, std::move(action)));
}

engine::Routine GM::InvokeUnScaledTimeIenum(float delayTime, std::function<void()> action) {
  co_await engine::WaitForSecondsRealtime(delayTime);
  if (action) action();
}

engine::Routine GM::InvokeScaledTimeIenum(float delayTime, std::function<void()> action) {
  co_await engine::WaitForSeconds(delayTime);
  if (action) action();
}

// ---- rewards --------------------------------------------------------------------------------------

bool GM::OnWatchVideo(std::function<void()> successAction, std::function<void()> failAction) {
  IADS_QOR* player = googleAdsManager.get();
  if (player && (IsAdTest || playerInfo.m_RewardVideo_CanNow())) {
    StartCoroutine(VideoRoutine(player, std::move(successAction), std::move(failAction)));
    return true;
  }
  Canvas_OneClickWindow::GetNewWindow(GetText("Texid_NotReadyToRewardVideo"), std::move(failAction), kForever, 0);
  return false;
}

engine::Routine GM::VideoRoutine(IADS_QOR* player, std::function<void()> successAction,
                                 std::function<void()> failAction) {
  player->PlayRewardVideo();
  while (!HasFlag(player->PlayVideoResult(), Closed)) co_await engine::WaitForNextFrame();
  if (HasFlag(player->PlayVideoResult(), Success)) {
    playerInfo.m_RewardVideo_WatchSuccess();
    if (successAction) successAction();
  } else {
    Canvas_OneClickWindow::GetNewWindow(GetText("Texid_NotRecoverFromAD"), std::move(failAction), kForever, 0);
    playerInfo.m_RewardVideo_WatchFail();
  }
}

bool GM::IsCanRewardAD() const { return googleAdsManager && (IsAdTest || playerInfo.m_RewardVideo_CanNow()); }

IADS_QOR* GM::GetRewardVideoPlayer() const { return googleAdsManager.get(); }

void GM::PlayInterStitial(bool bWhenAsyncRewardVideo, float prop) {
  if (!IsAdTest && bWhenAsyncRewardVideo && !playerInfo.m_RewardVideo_CanNow()) return;
  if (engine::Random::Range(0.0f, 1.0f) > prop) return;
  // The second slot is never filled and is not a provider of this interface, so the main
  // provider serves every request.
  if (!googleAdsManager) return;
  googleAdsManager->PlayInterStitial();
}

// ---- services --------------------------------------------------------------------------------------

std::string GM::GetText(const std::string& stringId) const {
  if (!SheetText) return {};
  return SheetText->GetText(stringId, lang);
}

void GM::ShowCenter(const std::string& msg, float seconds) {
  if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->CenterMessage(msg, seconds);
}

void GM::NoticeShow() {
  // Only the middle button, "OK", with no action.
  Canvas_ConfirmWindow_Simple::GetNewWindow(
      {.caption = GetText("Txid_Notice"), .message = GetText("Txid_NoticeContent"), .b = {.label = "OK"}, .timeScale = 1});
}

void GM::StartTextToSpeech(const std::string& message) { engine::Speech::Speak(message, "en"); }

void GM::MarketSearchTest_GoogleAndrodiTTS() {
  engine::Os::OpenUrl("market://details?id=" + engine::Settings::String("links.ttsPackage", "com.google.android.tts"));
}

void GM::MarketSearchTest_OtherTTS() { engine::Os::OpenUrl("market://search?q=Google TTS"); }

void GM::ReadCustomFile() {
  const std::string folder = engine::Os::DownloadFolder();
  engine::Log::Infof("download folder: ", folder);
  if (folder.empty()) {
    WordFileResult none;
    none.path = "a.txt";
    none.status = WordFileStatus::Missing;
    return ReportWordFile(none);
  }
  ImportWordFile(folder + "/a.txt");
}

void GM::ImportWordFile(const std::string& path) {
  if (wordImport_.IsRunning()) return ShowCenter(GetText("Txid_Ui_WordFileBusy"), 3);
  wordImport_ = StartCoroutine(ImportRoutine(path));
}

// One bounded step per frame: a huge or odd file never holds a frame up.
engine::Routine GM::ImportRoutine(std::string path) {
  WordFileReader reader(std::move(path));
  while (!reader.Step()) co_await engine::WaitForNextFrame();
  ReportWordFile(reader.Result());
}

// The words are kept only when the file gave some; otherwise the list there was stays, in
// memory and in the store, and the player is told what is wrong with the file.
void GM::ReportWordFile(const WordFileResult& result) {
  engine::Log::Infof(result.Describe());
  const std::string name = std::filesystem::path(result.path).filename().string();
  if (result.ok()) {
    customWords = result.words;
    StoreCustomWords(customWords);
    ShowCenter("<color=#FF7D49>Nice</color>", 3);
    ShowCenter("<color=#FFB849>File Read Success !</color>", 3);
    // On top of the two: how many words the player now has.
    ShowCenter("<color=#FFB849>File Read Success !</color>\r\n" +
                   Screens::FormatText(GetText("Txid_Ui_WordFileRead"), {std::to_string(customWords.size())}),
               3);
    return;
  }
  std::string reason;
  switch (result.status) {
    case WordFileStatus::Missing: reason = Screens::FormatText(GetText("Txid_Ui_WordFileMissing"), {name}); break;
    case WordFileStatus::NotAFile: reason = Screens::FormatText(GetText("Txid_Ui_WordFileFolder"), {name}); break;
    case WordFileStatus::Unreadable: reason = Screens::FormatText(GetText("Txid_Ui_WordFileUnreadable"), {name}); break;
    case WordFileStatus::TooLarge:
      reason = Screens::FormatText(GetText("Txid_Ui_WordFileTooLarge"), {std::to_string(result.bytes >> 20) + " MB"});
      break;
    case WordFileStatus::Empty: reason = GetText("Txid_Ui_WordFileEmpty"); break;
    case WordFileStatus::Binary: reason = GetText("Txid_Ui_WordFileBinary"); break;
    case WordFileStatus::NotUtf8:
      reason = Screens::FormatText(GetText("Txid_Ui_WordFileNotUtf8"), {std::to_string(std::max(result.line, 1))});
      break;
    case WordFileStatus::LongLine: reason = Screens::FormatText(GetText("Txid_Ui_WordFileLongLine"), {std::to_string(result.line)}); break;
    case WordFileStatus::NoWords: reason = GetText("Txid_Ui_WordFileNoWords"); break;
    case WordFileStatus::Read: break;
  }
  if (result.status == WordFileStatus::Empty) ShowCenter("<color=#FFB849>File Data Error</color>", 3);
  ShowCenter("<color=#FF7D49>File Error<color=#FFB849>", 3);
  ShowCenter("<color=#FFB849>Can not Open File<color=#FFB849>", 3);
  // On top of the two (whose open colour tags show as written): what is wrong with the file.
  ShowCenter("<color=#FF7D49>File Error</color>\r\n" + reason, 3);
}

bool GM::ReadUserWordsData() {
  const std::string json = engine::Prefs::GetString("UserWordDatas");
  customWords.clear();
  if (json.empty()) return false;
  customWords = JsonArrayHelper::FromJson<MyDicInfo>(json);
  engine::Log::Infof("LoadJson ", json);
  for (const auto& w : customWords) engine::Log::Infof(w.id, " : ", w.meanKorea);
  return true;
}

// The desktop has no share sheet: the message and the link go to the clipboard, and the
// player is told. Where there is no clipboard either (headless) the share is only logged.
void GM::ShareApp(const std::string& msg) {
  const std::string link = DM::STR_ShareLink();
  engine::Log::Infof("GM -> Share : Share is Excuted only in mobile platform !\r\nLink Confirm= : ", link);
  if (engine::Os::CopyToClipboard(engine::Os::ShareText(msg, link))) ShowCenter(GetText("Txid_Ui_ShareCopied"), 3);
  else engine::Os::Share(msg, link);
}

void GM::RateApp(const std::string& /*message*/, const std::string& /*link*/) { engine::Os::OpenUrl(DM::STR_Assestment()); }

// The frame as drawn, into the user's pictures folder under "Molbane". The name keeps the
// date and time; a second shot in the same second gets " 2", " 3" … where the name had "{0}".
void GM::ScrrenShot() {
  const std::string pictures = engine::Paths::UserFolder("XDG_PICTURES_DIR", "Pictures");
  const std::string folder = pictures.empty() ? std::string() : pictures + "/Molbane";
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv && *homeEnv ? homeEnv : "";
  // The folder as a person reads it: the home folder as "~".
  const std::string shown = !home.empty() && folder.rfind(home + "/", 0) == 0 ? "~" + folder.substr(home.size()) : folder;
  // The answer may come a frame later: it goes to the manager there is then.
  auto tell = [shown](const char* textId) {
    if (GM* gm = GM::inst()) gm->ShowCenter(Screens::FormatText(gm->GetText(textId), {shown}), 3);
  };
  auto failed = [tell] { tell("Txid_Ui_ScreenshotFailed"); };
  if (!engine::Os::CanCapture()) {
    engine::Log::Warning("screenshot: this program cannot capture its frames");
    return failed();
  }
  if (folder.empty() || !engine::Paths::EnsureDir(folder)) {
    engine::Log::Errorf("screenshot: the folder ", folder.empty() ? std::string("(no home folder)") : folder,
                        " cannot be made");
    return failed();
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%d-%m-%Y-%H-%M-%S", std::localtime(&now));
  std::string path;
  for (int n = 1;; ++n) {
    const std::string suffix = n == 1 ? "" : " " + std::to_string(n);
    path = folder + "/" + Screens::FormatText(std::string("Cinderholm ") + stamp + "{0}.png", {suffix});
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || n >= 100) break;
  }
  engine::Log::Infof("screenshot ", path);
  engine::Os::CaptureNextFrame(path, [tell, path](bool ok) {
    if (!ok) engine::Log::Errorf("screenshot: ", path, " could not be written");
    tell(ok ? "Txid_Ui_ScreenshotSaved" : "Txid_Ui_ScreenshotFailed");
  });
}
