/*
 * Runs a one-to-one match as a single coroutine, from the search for an opponent to the return to
 * the lobby. The session's phase steers two loops, one for the queue and ready check and one for
 * the round, and each calls Update once per frame with the real-time clock. Windows reach the
 * session through two GameServices hooks, and the opponent's phrases come back through a callback.
 * Both boards are built from the round's shared seed and words. A guard object in the coroutine
 * cleans up on every way out and turns an exit during play into a departure from the match.
 */
#include "game/match_game_link.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "board/molbane.h"
#include "core/sm.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/room_service.h"
#include "engine/world.h"
#include "game/gm.h"
#include "core/game_services.h"
#include "engine/resources.h"
#include "screens/canvas_chat.h"
#include "screens/canvas_confirm_wait.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_play.h"
#include "screens/screen_format.h"
#include "services/match_session.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

using namespace QOR;

namespace {
std::shared_ptr<MatchSession>& Current() {
  static std::shared_ptr<MatchSession> session;
  return session;
}

// One line per match event: on stdout for a headless match, in the debug log always.
void Say(const std::string& line) {
  if (!GM::launch.matchAutoplay) return engine::Log::Info("match: " + line);
  std::printf("match: %s\n", line.c_str());
  // Output to a pipe is usually buffered in blocks; the flush lets whoever reads it see each event
  // as it happens.
  std::fflush(stdout);
}

constexpr int kReadyCountSeconds = 10;
constexpr float kChatSeconds = 2.0f;  // an opponent's phrase stays this long (real time)

// The opponent's phrase in the dialogue box, with their portrait, closing itself.
void ShowChat(GM& gm, const std::string& speaker, const std::string& phrase) {
  Canvas_Chat* chat = Canvas_Chat::inst();
  if (!chat) return;
  chat->Show(engine::Resources::Load("UI/ChatPortrait"), speaker, true, phrase, gm.GetText("Txid_Ok"), [chat] { chat->Hide(); });
  // The timer looks the window up again and does not keep the pointer, since the window may be
  // gone by the time it fires.
  gm.InvokeUnScaledTime(kChatSeconds, [] {
    if (Canvas_Chat* c = Canvas_Chat::inst()) c->Hide();
  });
}

// A rating of 1200 with three wins and one loss reads "1200  W3 - L1".
std::string RecordText(const PvpInfo& r) {
  return std::to_string(r._elo) + "  W" + std::to_string(r._winCount) + " - L" + std::to_string(r._loseCount);
}

// The clock for every session call that takes a time. The round's _startTime uses
// engine::Time::time() instead, so values from the two must not be mixed.
double Now() { return engine::World::Current().realtime(); }
}  // namespace

std::string MatchClientId() {
  const engine::RoomSettings settings = engine::RoomSettings::FromSettings();
  if (!settings.user.empty()) return settings.user;
  // A function-level static is drawn once, on the first call without a configured user, so later
  // calls in the same run return the same id, for example p123456789.
  static const std::string random = "p" + std::to_string(engine::Random::Range(100000000, 999999999));
  return random;
}

// Null when no match is held. The pointer is borrowed: the guard in MatchRoutine drops the session
// when the routine ends, so fetch it anew and do not store it.
QOR::MatchSession* CurrentMatch() { return Current().get(); }

void GM::EnterMatchMode() {
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(MatchRoutine());
}

engine::Routine GM::MatchRoutine() {
  MatchProfile me;
  me.name = engine::RoomSettings::FromSettings().user;
  if (me.name.empty()) me.name = MatchClientId();
  me.record = playerInfo._pvpInfo;
  me.level = playerInfo._wordLevel;
  const int dictionarySize = sheetMyDic ? static_cast<int>(sheetMyDic->arr.size()) : 0;
  auto session = std::make_shared<MatchSession>(engine::RoomService::Get(), MatchClientId(), me, dictionarySize);
  Current() = session;
  session->dealWords = [this](int level) {
    // Works on a copy, so drawing words for the match leaves the round record's own words alone.
    TestWord words = sr->_testWord;
    // The level becomes a zero-based row inside the sheet: with 3000 rows, level 5000 gives row
    // 2999 and level 0 gives row 0. The inner max keeps the upper bound at 1 for an empty sheet,
    // since clamp needs its bounds in order.
    words._GenerateWords(std::clamp(level, 1, std::max(1, static_cast<int>(sheetMyDic->arr.size()))) - 1, 9, false);
    return words._wordsIndexs;
  };
  session->newSeed = [] { return engine::Random::Range(INT32_MIN, INT32_MAX); };
  // The session stores this callback, so it captures a bare pointer; a shared_ptr here would make
  // the session own itself and never be freed.
  session->onChat = [this, session = session.get()](int phrase) {
    const std::string& line = MatchChatPhrases()[static_cast<size_t>(phrase)];
    Say("the other says '" + line + "'");
    ShowChat(*this, session->other().name, line);
  };
  // The room's network view for the windows: the ready check's call and its refusal.
  Game().sendRoomCall = [session = session.get()](const std::string& call) {
    // Only the ready call is passed on; any other name is logged and dropped.
    if (call == MatchCallName(MatchCall::OtherReady)) session->SendReady();
    else engine::Log::Warning("match: no remote call named " + call);
  };
  // Both hooks sit in GameServices, which outlasts this routine, and hold a bare pointer to the
  // session. That is why the guard below empties them.
  Game().matchRefused = [session = session.get()] { session->Refuse(); };

  // Whatever ends this routine (the home button enters the lobby, the program ends) while the
  // round runs counts as leaving the match.
  struct LeaveOnExit {
    GM* gm;
    std::shared_ptr<MatchSession> session;
    ~LeaveOnExit() {
      // Tells an abandoned round from a finished one. After a normal result the phase is past
      // Playing and Deciding, so the guard only cancels and the rating is not applied a second
      // time; in those two phases it must apply and save the result itself, because the code after
      // the loop never runs.
      if (session->phase() == MatchPhase::Playing || session->phase() == MatchPhase::Deciding) {
        session->Leave();
        session->ApplyResult(gm->playerInfo._pvpInfo);
        gm->SavePlayerData(gm->playerInfo);
        Say("left the match: a loss, rating " + std::to_string(session->eloChange()));
        GM::state = gm->StateClearPvpSetting();
      } else {
        session->Cancel();
      }
      // Lets go of the shared session only if it is still this one, so a newer match that has
      // taken the place is kept.
      if (Current() == session) Current().reset();
      Game().sendRoomCall = nullptr;
      Game().matchRefused = nullptr;
      if (Canvas_ConfirmWait* wait = Canvas_ConfirmWait::inst(); wait && wait->IsShow()) wait->Hide();
    }
  } leaveOnExit{this, session};

  flow_ = GameFlow::Between;
  state = StateClearPvpSetting() | PvpWatingOther;
  if (Canvas_Lobby* lobby = Canvas_Lobby::inst()) {
    if (lobby->Text_CurrentPoint) lobby->Text_CurrentPoint->text = GetText("Txid_ConnectionToServer");
  }
  Say("looking for an opponent as '" + me.name + "' (" + RecordText(me.record) + ")");
  session->Begin(Now());
  // ---- the queue and the ready check, over the lobby
  MatchPhase seen = session->phase();
  while (session->phase() == MatchPhase::Connecting || session->phase() == MatchPhase::Waiting ||
         session->phase() == MatchPhase::ReadyCheck) {
    session->Update(Now());
    // Compares with the last phase seen, so each phase is announced once on entry and not on every
    // frame.
    if (session->phase() != seen) {
      seen = session->phase();
      if (seen == MatchPhase::Waiting) {
        Say("waiting for an opponent");
        ShowCenter(GetText("Txid_PvpWaiting"), 2);
      } else if (seen == MatchPhase::ReadyCheck) {
        state = StateClearPvpSetting() | PvpReadyWating;
        Say("paired with '" + session->other().name + "' (" + RecordText(session->other().record) + ")" +
            (session->isHost() ? ", hosting" : ", joining"));
        // The ready check; without its window the player is taken as ready.
        if (Canvas_ConfirmWait* wait = Canvas_ConfirmWait::inst()) wait->Show(kReadyCountSeconds);
        else session->SendReady();
      }
    }
    // PvpReadyed doubles as a latch: once set, the condition fails and the line is not said again.
    if (seen == MatchPhase::ReadyCheck && (state & PvpReadyed) == 0 && session->iAmReady() && session->otherReady()) {
      state |= PvpReadyed;
      Say("both ready");
    }
    // An open popup gets the back key first; with none open the key cancels the search, and the
    // loop ends once the phase has left the three waiting ones.
    if (BackKeyTakesEffect(false)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else session->Cancel();
    }
    // Hands control back to the engine until the next frame; without it the loop would spin and
    // freeze the game.
    co_await engine::WaitForNextFrame();
  }
  if (Canvas_ConfirmWait* wait = Canvas_ConfirmWait::inst(); wait && wait->IsShow()) wait->Hide();
  // The search ended without a round. At the co_return the guard finds the phase Ended, so no loss
  // is booked.
  if (session->phase() == MatchPhase::Ended) {
    const MatchEndReason why = session->reason();
    Say(std::string("no match: ") + MatchEndReasonName(why) + (session->problem().empty() ? "" : " (" + session->problem() + ")"));
    state = StateClearPvpSetting();
    EnterLobby(false, nullptr, false);
    if (why == MatchEndReason::Unreachable) ShowCenter(GetText("Txid_PvpNotReachable"), 3.5f);
    else if (why == MatchEndReason::OtherRefused) ShowCenter(GetText("Txid_PvpRefuse"), 3.5f);  // a refusal here said so itself
    co_return;
  }
  // ---- the round: both boards from the same seed and words
  const MatchRound round = session->round();
  flow_ = GameFlow::EnteringRound;
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenOpen();
  // Empties the popup stack left from the lobby, so that the back key in the round does not reach
  // a lobby window.
  QorEscControl::_Clear();
  state = StateClearToLobbyOrRun() | PlayModeRun;
  // PlayModeRun has to be in the flags before the round loop starts, since the loop leaves the
  // routine on the first frame without it.
  state = StateClearPvpSetting() | PvpStarted | PlayModeRun;
  // The record is reset first and filled after, so the reset cannot wipe the match's words, time
  // limit and start. The words come from the session's round and not from a local draw, and they
  // must be in place before BoardCreateOrigin gets _testWord.
  sr->ClearAndStart();
  sr->_testWord._wordsIndexs = round.words;
  sr->_allowTime = round.allowTime;
  sr->_startTime = engine::Time::time();
  if (SM* sm = SM::inst()) sm->PlayBgmRandom();
  Canvas_Root::HideAll.Invoke();
  BoardCreateOrigin(sr->_testWord, round.seed);
  {
    std::string words;
    for (int i = 0; i < sr->_testWord.totalwordCnt(); ++i) words += (i ? ", " : "") + sr->_testWord._GetWordId(i);
    Say("round on seed " + std::to_string(round.seed) + ", " + std::to_string(round.pairs()) + " words: " + words);
  }
  if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->Show();
  Canvas_Play* play = Canvas_Play::inst();
  // Three pairs out of nine show as "3 / 9".
  auto countText = [](int n, int of) { return std::to_string(n) + " / " + std::to_string(of); };
  if (play) {
    play->Show();
    play->_SetToMulti();
    if (play->Text_LeftName) play->Text_LeftName->text = session->me().name;
    if (play->Text_LeftPointWinLose) play->Text_LeftPointWinLose->text = RecordText(session->me().record);
    if (play->Text_RightName) play->Text_RightName->text = session->other().name;
    if (play->Text_RightPointWinLose) play->Text_RightPointWinLose->text = RecordText(session->other().record);
  }
  co_await engine::WaitForSecondsRealtime(0.5f);
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenClose();
  if (launch.matchAutoplay) session->SendChat(1);  // "Good luck !"
  flow_ = GameFlow::Round;  // the board takes touches from here on
  // No count equals -1, so the first pass writes both labels even when the counts are still 0.
  int shownOther = -1, shownMine = -1;
  while (session->phase() == MatchPhase::Playing || session->phase() == MatchPhase::Deciding) {
    if ((state & PlayModeRun) == 0) co_return;  // another flow took over: the guard leaves the match
    // The count is reported before the time-up, so a pair removed in the very frame the time runs
    // out is still told to the session first; Update then works with both.
    session->ReportCount(sr->_delCount, Now());
    // The time stays used up while the session is Deciding, so this can be called on many frames
    // in a row and ReportTimeUp has to bear repetition.
    if (sr->remainTime() <= 0) session->ReportTimeUp(Now());
    session->Update(Now());
    if (play && shownMine != session->myCount()) {
      shownMine = session->myCount();
      if (play->Text_LeftCount) play->Text_LeftCount->text = countText(shownMine, round.pairs());
    }
    if (play && shownOther != session->otherCount()) {
      shownOther = session->otherCount();
      if (play->Text_RightCount) play->Text_RightCount->text = countText(shownOther, round.pairs());
      if (shownOther > 0) Say("the other has " + countText(shownOther, round.pairs()));
    }
    if (BackKeyTakesEffect(true)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else if (play) play->OnOption();
    }
    co_await engine::WaitForNextFrame();
  }
  // ---- the result: only my own record changes
  const MatchOutcome outcome = session->outcome();
  // The record knows no draw here: anything but a win is stored as Fail, while the message below
  // still tells the three apart.
  sr->_state = outcome == MatchOutcome::Win ? E_PlayResult::Success : E_PlayResult::Fail;
  // Has to run before the texts are built, as they show the rating from _pvpInfo after the change.
  session->ApplyResult(playerInfo._pvpInfo);
  SavePlayerData(playerInfo);
  const int32_t change = session->eloChange();
  // to_string writes a minus but no plus, so the sign is added by hand: 12 gives "+12", 0 gives
  // "+0" and -8 stays "-8".
  const std::string signedChange = (change >= 0 ? "+" : "") + std::to_string(change);
  const char* verdict = outcome == MatchOutcome::Win ? "win" : outcome == MatchOutcome::Lose ? "lose" : "draw";
  Say(std::string("result: ") + verdict + " (" + MatchEndReasonName(session->reason()) + "), " +
      std::to_string(session->myCount()) + " to " + std::to_string(session->otherCount()) + " pairs, rating " + signedChange +
      " -> " + RecordText(playerInfo._pvpInfo));
  const char* textId = outcome == MatchOutcome::Win ? "Txid_PvpWin" : outcome == MatchOutcome::Lose ? "Txid_PvpLose" : "Txid_PvpDraw";
  ShowCenter(Screens::FormatText(GetText(textId), {signedChange, std::to_string(playerInfo._pvpInfo._elo)}), 3);
  state = StateClearPvpSetting() | PlayModeRun;
  // Waits as long as the result message is shown, in real time, before the lobby takes over.
  co_await engine::WaitForSecondsRealtime(3.0f);
  Say("back to the lobby");
  EnterLobby(true, nullptr, false);
}
