/*
 * Drives the game through a phase machine: a call of BetweenFrames either lifts a finger still
 * down or lets the current phase act once on the game manager's flow. Buttons go through Press,
 * which feeds the world's pointer input, while play on the board is left to board_. A plain or
 * my-words run loops through WaitRound, Playing and Result; a stage leaves by StageBack, and a
 * match stays in Match until it is gone. The phases share waitUntil_, both as the pause before a
 * press and as the base of the timeouts.
 */
#include "app/autoplay.h"

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "core/game_services.h"
#include "game/gm.h"
#include "game/match_game_link.h"
#include "screens/canvas_stage_select.h"

namespace {
constexpr double kButtonPause = 0.6;  // seconds a person takes to read a screen and press

std::string Join(const TestWord& words) {
  std::string s;
  for (int i = 0; i < words.totalwordCnt(); ++i) s += (i ? ", " : "") + words._GetWordId(i);
  return s;
}
}  // namespace

Autoplay::Autoplay(int rounds, int32_t seed, std::FILE* out) : rounds_(rounds), out_(out) {
  Say("seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");
  // The callback captures this, so the object must stay at one address for as long as board_ can
  // call it.
  board_.onTouch = [this](const BoardAutoplay::Touch& t) {
    Say("  pair '" + t.word + "' (path of " + std::to_string(t.pathCells) + " cells)");
  };
}

void Autoplay::Say(const std::string& line) {
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

// A false return has fed no input, so the phases can call this frame after frame until it
// succeeds.
bool Autoplay::Press(engine::World& world, const char* objectName, bool pressIt) {
  engine::GameObject* target = world.Find(objectName);
  if (!target || !target->activeInHierarchy() || !engine::GroupsAllowInteraction(target)) return false;
  auto* rect = target->GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::Rect r = rect->ScreenRect();
  const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  // Only press what a finger would reach: the widget (or a child of it) must be on top there.
  std::vector<engine::UiNode> nodes;
  engine::CollectUi(nodes);
  engine::GameObject* hit = engine::RaycastUi(nodes, centre);
  bool onTop = false;
  // The ray may hit a button's label, so the walk up through the parents accepts a hit on any
  // descendant of the target; an overlay from another branch fails it.
  for (engine::GameObject* o = hit; o; o = o->parent()) onTop = onTop || o == target;
  if (!onTop) return false;
  if (world.realtime() < waitUntil_) return false;
  if (!pressIt) return true;
  world.input().Feed({engine::InputEvent::Type::PointerDown, centre});
  // The matching release is left for the next BetweenFrames, at the same point even if the widget
  // has moved by then.
  releasePending_ = true;
  releaseAt_ = centre;
  return true;
}

void Autoplay::BetweenFrames(engine::World& world) {
  if (releasePending_) {  // the finger comes up one frame after it went down
    world.input().Feed({engine::InputEvent::Type::PointerUp, releaseAt_});
    releasePending_ = false;
    // No phase runs on the release frame, so a second press cannot begin before this one has
    // ended.
    return;
  }
  GM* gm = GM::inst();
  if (!gm || !gm->sr) return;
  const QOR::GameFlow flow = gm->CurrentFlow();
  switch (phase_) {
    case Phase::Lobby:
      if (flow != QOR::GameFlow::Lobby) return;
      // Zero means no pause has been set yet: a lobby first seen at 2.0 s can be pressed from 2.6
      // s on.
      if (waitUntil_ == 0) waitUntil_ = world.realtime() + kButtonPause;
      // If more than one mode was set, match goes before stage, and stage before own words.
      if (match_) {  // the lobby's match panel, then its match button
        if (Press(world, "Button_ChangeToPvp")) {
          Say("lobby: rating " + std::to_string(gm->playerInfo._pvpInfo._elo) + " -> match panel");
          waitUntil_ = world.realtime() + kButtonPause;
          phase_ = Phase::MatchPanel;
        }
        return;
      }
      if (stage_ > 0) {  // the lobby's stage button, then the stage's own
        if (Press(world, "Button_Stage")) {
          Say("lobby -> stage select");
          waitUntil_ = world.realtime() + kButtonPause;
          phase_ = Phase::StageSelect;
        }
        return;
      }
      if (myWords_) {  // the lobby's my-words button, shown while the learner has words
        if (Press(world, "Button_MyWords")) {
          Say("lobby: " + std::to_string(gm->customWords.size()) + " words of my own -> my words");
          waitUntil_ = world.realtime() + kButtonPause;
          phase_ = Phase::WaitRound;
        } else if (world.realtime() > waitUntil_ + 3) {
          // Press can succeed as soon as waitUntil_ has passed; three more seconds without a
          // pressable button count as having no words.
          Say("lobby: no words of my own to play (read a word file first: --import-words FILE)");
          phase_ = Phase::Done;
        }
        return;
      }
      if (Press(world, "Button_Play")) {
        Say("lobby: word level " + std::to_string(gm->playerInfo._wordLevel) + ", apples " +
            std::to_string(gm->playerInfo._apple) + " -> play");
        // No new waitUntil_ is needed here, as the timeouts in WaitRound apply only to stages and
        // own words.
        phase_ = Phase::WaitRound;
      }
      return;
    case Phase::WaitRound:
      // waitUntil_ was set 0.6 s past the press, so a lobby still showing 3.6 s after the press
      // means the stage never began.
      if (stage_ > 0 && flow == QOR::GameFlow::Lobby && world.realtime() > waitUntil_ + 3) {
        Say("stage " + std::to_string(stage_) + " did not start");
        phase_ = Phase::Done;
        return;
      }
      // The played_ test limits this timeout to the press in the lobby; later rounds start from
      // the result screen.
      if (myWords_ && flow == QOR::GameFlow::Lobby && played_ == 0 && world.realtime() > waitUntil_ + 3) {
        Say("my words: no round started: " + gm->GetText("Txid_Rounds_MyWordsTooFew"));
        phase_ = Phase::Done;
        return;
      }
      // The round flow alone is not enough: the board must exist and have used cells before the
      // round is timed and announced.
      if (flow != QOR::GameFlow::Round || !Molbane::inst() || Molbane::inst()->usedItemCoords.empty()) return;
      roundStart_ = world.time();
      Say("round " + std::to_string(played_ + 1) + ": " +
          (gm->IsMyWordsRound() ? std::string("my words") : "level " + std::to_string(gm->playerInfo._wordLevel)) +
          ", " + std::to_string(gm->sr->_testWord.totalwordCnt()) + " words: " + Join(gm->sr->_testWord));
      phase_ = Phase::Playing;
      return;
    case Phase::Playing:
      if (gm->sr->_state != QOR::E_PlayResult::Continue) {
        const bool won = gm->sr->_state == QOR::E_PlayResult::Success;
        char when[32];
        std::snprintf(when, sizeof when, "%.1f", world.time() - roundStart_);
        Say(std::string(won ? "  success" : "  fail") + " after " + when + " s of play: level " +
            std::to_string(gm->playerInfo._wordLevel) + ", apples " + std::to_string(gm->playerInfo._apple) +
            ", score " + std::to_string(gm->playerInfo.ScoreCur()) + ", words in the history " +
            std::to_string(gm->playerInfo.m_WordHistory.size()));
        ++played_;
        wins_ += won;
        waitUntil_ = world.realtime() + kButtonPause;
        phase_ = Phase::Result;
        return;
      }
      board_.BetweenFrames(world);
      return;
    case Phase::StageSelect: {
      Canvas_StageSelect* select = Canvas_StageSelect::inst();
      if (!select || !select->IsShow()) return;
      if (!Canvas_StageSelect::IsUnlocked(stage_)) {
        Say("stage " + std::to_string(stage_) + " is locked");
        phase_ = Phase::Done;
        return;
      }
      // Scrolled before each try, since Press needs the button's centre to be on top at its place
      // on screen. Stage 7 looks for Button_Stage_007.
      select->ScrollTo(stage_);
      char name[32];
      std::snprintf(name, sizeof name, "Button_Stage_%03d", stage_);
      if (Press(world, name)) {
        Say("stage select: " + (select->Text_Progress ? select->Text_Progress->text : std::string()) + " -> stage " +
            std::to_string(stage_));
        waitUntil_ = world.realtime() + kButtonPause;
        phase_ = Phase::WaitRound;
      }
      return;
    }
    case Phase::StageBack: {
      Canvas_StageSelect* select = Canvas_StageSelect::inst();
      if (select && select->IsShow() && flow == QOR::GameFlow::Lobby) {
        Say("stage select: " + (select->Text_Progress ? select->Text_Progress->text : std::string()));
        phase_ = Phase::Done;
        return;
      }
      Press(world, "Button_B");
      return;
    }
    case Phase::Result: {
      // The result screen's buttons come up once the record is saved; the last round ends there.
      if (stage_ > 0) {  // what was stored, then back to the stage select
        // Grade 0 stands for no stored entry and prints as not cleared.
        int grade = 0;
        for (const auto& c : gm->playerInfo.m_Stage_ClearInfo)
          if (c.m_LevelNumber == stage_) grade = c.m_ClearGrade;
        Say("stage " + std::to_string(stage_) + (grade > 0 ? " cleared, grade " + std::to_string(grade) : " not cleared") +
            "; stage " + std::to_string(stage_ + 1) + (Canvas_StageSelect::IsUnlocked(stage_ + 1) ? " open" : " locked"));
        waitUntil_ = world.realtime() + kButtonPause;
        phase_ = Phase::StageBack;
        return;
      }
      // With rounds_ at 2, the first result (played_ 1) presses the button; the second only waits
      // until it could be pressed and then ends, so no third round starts.
      const bool last = played_ >= rounds_;
      const char* next = gm->sr->_state == QOR::E_PlayResult::Success ? "Button_Continue" : "Button_ReStart";
      if (Press(world, next, !last)) phase_ = last ? Phase::Done : Phase::WaitRound;
      return;
    }
    case Phase::MatchPanel:
      if (Press(world, "Button_PVP")) {
        Say("match panel -> match");
        matchSeen_ = false;
        // The retry in Match counts from here: 0.6 s of pause plus 2 s, so 2.6 s after the press.
        waitUntil_ = world.realtime() + kButtonPause;
        phase_ = Phase::Match;
      }
      return;
    case Phase::Match:
      // The match routine runs the queue, the ready check and the result; the board is ours.
      if (!CurrentMatch()) {
        // Over once the match has run; a press that did not start one is tried again.
        if (matchSeen_) phase_ = Phase::Done;
        else if (world.realtime() > waitUntil_ + 2) phase_ = Phase::MatchPanel;
        return;
      }
      matchSeen_ = true;
      if (flow == QOR::GameFlow::Round) board_.BetweenFrames(world);
      else if (Press(world, "Button_Ready")) Say("ready check: ready");
      return;
    case Phase::Done:
      return;
  }
}
