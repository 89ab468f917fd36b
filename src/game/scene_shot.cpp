/*
 * Leads the running game to one named screen, so that a screenshot can be taken of it.
 * StartSceneShot checks the name against a fixed list and puts a director component on a new
 * object; the director's coroutine then does the walking. That walk polls the game's shared state
 * (the title, the lobby flag, the running round) and goes on once each is reached, mostly through
 * calls the game itself offers. Some shots also write records, labels or round data directly into
 * the live game, so the player's data in memory changes with them.
 */
#include "game/scene_shot.h"

#include <algorithm>
#include <cstdio>

#include "board/molbane.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "game/gm.h"
#include "engine/resources.h"
#include "screens/canvas_chat.h"
#include "screens/canvas_confirm_wait.h"
#include "screens/canvas_creadit.h"
#include "screens/canvas_help.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_option.h"
#include "screens/canvas_play.h"
#include "screens/canvas_play100.h"
#include "screens/canvas_review.h"
#include "screens/canvas_title.h"
#include "screens/screen_common.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/study_words.h"
#include "services/google_play_manager.h"

namespace Screens {
namespace {

// StartSceneShot accepts exactly these names, and SceneShotNames repeats them as one text, so a
// new shot has to be added in both places. A name without a branch of its own in Run ends as a
// plain round, which is how "play" works.
constexpr const char* kNames[] = {"lobby", "play", "options", "apple", "message", "success", "fail", "title", "init",
                                  "lobby-options", "help", "notice", "credits", "quit", "words", "review", "finder",
                                  "roundwords", "maze", "ranking", "ready", "chat", "matchplay",
                                  "stages", "play100", "mistakes", "mistakeswon", "reviewmissed"};

// Lives on its own object and walks the game to the screen.
class SceneShotDirector : public engine::Component {
 public:
  // StartSceneShot fills both fields after adding the component. Start copies them into the
  // coroutine, so a change made after that has no effect on the walk.
  std::string target;
  int level = 0;  // > 0: the word level to play at
  void Start() override { StartCoroutine(Run(target, level)); }

 private:
  // The dictionary review or the word finder over the lobby, as its lobby button opens it.
  static void ShowStudyScreen(const std::string& name) {
    if (name == "review") ShowReview();
    else ShowFindWord();
  }

  // Two wrong pairings in the round (each word's tile with the other's meaning tile), as the
  // board reports them; the round's words all stay on the board.
  static void MixUpPairs(StageResult& round) {
    // Takes the keys two at a time: (0, 1) at second 1.0 and (2, 3) at second 7.0. Three keys give
    // one pair, and fewer than two give none.
    const std::vector<std::string> keys = round._learning.Keys();
    for (size_t i = 0; i + 1 < keys.size() && i < 4; i += 2) {
      // A key without a record in either dictionary stands in for its own meaning text.
      const MyDicInfo* other = RecordOfKey(keys[i + 1], Game().dictionary, Game().myWords);
      const std::string otherText = other ? std::string(TileTexts::Piece(*other, 0)) : keys[i + 1];
      round._learning.WrongPair(keys[i], keys[i + 1], otherText, 1.0 + 3.0 * static_cast<double>(i));
    }
  }
  // A history of a few words before the player's: dealt, cleared and missed, one mixed up with
  // another's meaning, one marked known.
  static void ShowMissedHistory(QOR::PlayerInfo& player) {
    const int32_t today = QOR::TodayNumber();
    for (int k = 0; k < 6; ++k) {
      // Steps back three words at a time: at word level 200 the positions are 198, 195, 192, 189,
      // 186 and 183. Near the start they are clamped to 0, so at level 5 they are 3 and then 0
      // five times, and the later passes overwrite the counts of the same record.
      const MyDicInfo* r = DicRecord(std::max(0, player._wordLevel - 2 - 3 * k));
      if (!r) continue;
      QOR::WordRecord& w = player.m_WordHistory.At(r->id);
      // The counts vary with k but stay consistent: dealt is two above cleared in each record. For
      // k = 3 they are dealt 6, cleared 4, wrongPaired 2 and timedOut 1.
      w.dealt = static_cast<uint16_t>(3 + k);
      w.cleared = static_cast<uint16_t>(1 + k);
      w.wrongPaired = static_cast<uint16_t>(1 + k % 2);
      w.timedOut = static_cast<uint16_t>(k % 3 == 0);
      w.lastSeenDay = today - k;
      // Only the second word (k = 1) gets a confusion, with the first meaning piece of the
      // player's current word, which sits at position _wordLevel - 1.
      if (const MyDicInfo* own = DicRecord(player._wordLevel - 1); k == 1 && own) w.confusedWith = TileTexts::Piece(*own, 0);
      w.known = k == 2;
    }
  }

  // Polled from the first frames on, so each pointer is tested before it is used; a title that
  // does not exist yet counts as not shown.
  static bool PromptShown() {
    const Canvas_Title* title = Canvas_Title::inst();
    return title && title->IsShow() && title->Text_TouchToStart && title->Text_TouchToStart->gameObject()->activeSelf();
  }

  // The name is taken by value because the coroutine outlives the call that starts it; a reference
  // could dangle after the first co_await.
  static engine::Routine Run(std::string name, int level) {
    if (name == "title" || name == "init") {
      co_await engine::WaitUntil([] { return PromptShown(); });
      if (name == "init") {
        Canvas_Title::inst()->ON_TouchToStart();
        co_await engine::WaitUntil([] { return Canvas_Init::inst() && Canvas_Init::inst()->IsShow(); });
        co_await engine::WaitForSecondsRealtime(0.6f);
        if (Canvas_Init* init = Canvas_Init::inst(); init && init->toggleGroup && init->toggleGroup->Toggles().size() > 1)
          init->toggleGroup->Toggles()[1]->SetIsOn(true);
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    // The shots below all start from the lobby and use GM::inst(), so nothing may touch the game
    // before this wait ends.
    co_await engine::WaitUntil([] { return GM::inst() && (GM::state & QOR::Lobby); });
    if (level > 0) {
      // Keeps the level within the dictionary: with 3000 words, 9999 becomes 3000. An empty
      // dictionary gives level 1.
      GM::inst()->playerInfo._wordLevel = std::min(level, std::max(1, DicCount()));
      if (Canvas_Lobby* lobby = Canvas_Lobby::inst()) lobby->Show();  // shows the word of that level
    }
    co_await engine::WaitForSecondsRealtime(0.3f);
    GM* gm = GM::inst();
    if (name == "lobby") co_return;
    if (name == "maze") {  // a run a few seconds in, as the lobby's maze button opens it
      gm->EnterMazeMode();
      co_await engine::WaitForSecondsRealtime(2.0f);
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "lobby-options" || name == "quit" || name == "words") {
      // All three names need the options window open first; "quit" and "words" then press on to
      // its questions.
      if (Canvas_Option* options = Canvas_Option::inst()) {
        options->Show();
        if (name == "quit") options->OnQuit();
        if (name == "words") options->OnUserWords();
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "ranking") {  // the player's own row: what a won round reports
      // This wait has no time limit: without a sign-in the walk stays here and its line is not
      // printed.
      co_await engine::WaitUntil([] { return GooglePlayManager::IsSignedIn(); });
      if (GooglePlayManager* gpgs = GooglePlayManager::inst()) {
        gm->playerInfo.scoreLeaderBoardDirty = true;
        gpgs->ReportRoundWon();
        gpgs->ShowLeaderBoardUi();
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "stages" || name == "play100") {
      // The stage select with the first three stages cleared (grades 3, 2, 1), or stage 1 a
      // moment into its round.
      if (name == "stages") {
        for (int n = 1; n <= 3; ++n) gm->playerInfo.m_Stage_Clear(n, 4 - n);
        if (Canvas_Lobby* lobby = Canvas_Lobby::inst()) lobby->OnStage();
      } else {
        gm->EnterStageMode(1);
        // StageRoutine shows this screen while the fade still masks it, then waits 0.5 s and opens
        // the view. IsShow alone would therefore come too early, and the extra 1.6 s outlasts that
        // wait.
        co_await engine::WaitUntil([] { return Canvas_Play100::inst() && Canvas_Play100::inst()->IsShow(); });
        co_await engine::WaitForSecondsRealtime(1.6f);
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "reviewmissed") {  // the review's missed words: counts, a confusion, one word marked known
      ShowReview();
      if (Canvas_Review* review = Canvas_Review::inst()) {
        // The history is filled before SetList asks for the missed words, so the records are there
        // when the list is set.
        ShowMissedHistory(gm->playerInfo);
        review->SetList(E_ReviewTitleState::TotalX, false);
      }
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "review" || name == "finder") {
      ShowStudyScreen(name);
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "ready" || name == "chat") {  // a match's ready check (a few seconds in), the opponent's phrase
      if (name == "ready" && Canvas_ConfirmWait::inst()) Canvas_ConfirmWait::inst()->Show(10);
      if (name == "chat" && Canvas_Chat::inst())
        Canvas_Chat::inst()->Show(engine::Resources::Load("UI/ChatPortrait"), "ann", true, "Good luck !", Text("Txid_Ok"), nullptr);
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    if (name == "help" || name == "notice" || name == "credits") {
      if (name == "help" && Canvas_Help::inst()) Canvas_Help::inst()->Show();
      if (name == "notice" && Canvas_Notice::inst()) Canvas_Notice::inst()->Show();
      if (name == "credits" && Canvas_Creadit::inst()) Canvas_Creadit::inst()->Show();
      std::printf("scene-shot: %s\n", name.c_str());
      co_return;
    }
    // The remaining names all need a running round, so they share this start and differ only in
    // what is done to it afterwards.
    gm->EnterPlayMode(true, gm->playerInfo._wordLevel);
    co_await engine::WaitUntil([] { return (GM::state & QOR::PlayModeRun) && Canvas_Play::inst() && Canvas_Play::inst()->IsShow(); });
    co_await engine::WaitForSecondsRealtime(1.2f);
    if (name == "options") Canvas_Play::inst()->OnOption();
    if (name == "apple") Canvas_Play::inst()->OnApple();
    if (name == "message") CenterMessage(Text("Txid_Ui_ComingSoon"), 5);
    if (name == "roundwords") Canvas_Play::inst()->OnWordReview();
    if (name == "matchplay") {  // the match panel: both players, their records and counts
      Canvas_Play* play = Canvas_Play::inst();
      play->_SetToMulti();
      // No match session is behind this panel; the texts are fixed samples, and a label the screen
      // lacks is skipped.
      const std::pair<engine::Text*, const char*> labels[] = {
          {play->Text_MultiRemainTime, "01:48"}, {play->Text_LeftName, "ann"}, {play->Text_LeftPointWinLose, "1016  W1 - L0"}, {play->Text_LeftCount, "3 / 9"},
          {play->Text_RightName, "bob"}, {play->Text_RightPointWinLose, "984  W0 - L1"}, {play->Text_RightCount, "5 / 9"}};
      for (const auto& [label, value] : labels)
        if (label) label->text = value;
    }
    if (name == "success") {
      // Only the board's coordinates are emptied. No result is set and no window is opened here;
      // that is left to the running round.
      if (Molbane* board = Molbane::inst()) board->usedItemCoords.clear();  // as if every pair was removed
    }
    // The mix-ups are recorded while the round is still open. The steps below then end it, by an
    // empty board for "mistakeswon" or by the clock for "mistakes".
    if (name == "mistakes" || name == "mistakeswon") MixUpPairs(*gm->sr);
    if (name == "mistakeswon") {
      if (Molbane* board = Molbane::inst()) board->usedItemCoords.clear();
    }
    if ((name == "fail" || name == "mistakes") && gm->sr) gm->sr->_allowTime = 0;  // the clock has run out
    // Printed in the same step as the changes above, so for a won or lost round the line means
    // that the walk is done, not that the result is already on screen.
    std::printf("scene-shot: %s\n", name.c_str());
  }
};

}  // namespace

const char* SceneShotNames() {
  return "lobby, play, options, apple, message, success, fail, title, init, lobby-options, help, notice, credits, "
         "quit, words, review, finder, roundwords, maze, ranking, ready, chat, matchplay, stages, play100, "
         "mistakes, mistakeswon, reviewmissed";
}

// These are the two names Run handles before its wait for the lobby. They wait for the title's
// prompt, which must therefore appear during start-up.
bool SceneShotStartsAtTitle(const std::string& name) { return name == "title" || name == "init"; }

// The name must match exactly. True means that the walk has been set up, not that the screen is
// reached; a level of 0 or below leaves the player's level alone.
bool StartSceneShot(const std::string& name, int level) {
  bool known = false;
  for (const char* n : kNames) known = known || name == n;
  if (!known) return false;
  engine::GameObject* obj = engine::GameObject::Create("SceneShotDirector");
  auto* director = obj->AddComponent<SceneShotDirector>();
  director->target = name;
  director->level = level;
  return true;
}

}  // namespace Screens
