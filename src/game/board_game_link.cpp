#include "game/board_game_link.h"

#include "board/molbane.h"
#include "core/rm.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/gm.h"
#include "screens/canvas_play.h"
#include "screens/canvas_play100.h"
#include "ui/confirm_windows.h"
#include "ui/item_move_to_ui.h"

namespace {

// The star: the catalogue's fly-to-counter template at the removed tile, flying to the play
// screen's score star; on arrival the play screen shows the score current at that moment.
void FlyStarToScore(engine::Vec3 from, float delay) {
  const RM* rm = RM::inst();
  const engine::Prefab* prefab = rm ? rm->P_ItemMoveToUI : nullptr;
  Canvas_Play* play = Canvas_Play::inst();
  // A stage round's stars fly to its own heads-up screen.
  if (Canvas_Play100* stage = Canvas_Play100::inst(); stage && stage->IsShow() && stage->Image_ScoreStar && prefab) {
    engine::GameObject* obj = engine::Resources::Instantiate(prefab);
    if (ItemMoveToUI* mover = obj ? obj->GetComponent<ItemMoveToUI>() : nullptr) {
      obj->transform.SetPosition(from);
      mover->MoveStart(stage->Image_ScoreStar->gameObject(), [] {
        GM* gm = GM::inst();
        if (Canvas_Play100* p = Canvas_Play100::inst(); p && gm) p->UpdateScoreCur(gm->playerInfo.ScoreCur(), true, true);
      }, delay);
    } else if (obj) {
      engine::GameObject::Destroy(obj);
    }
    return;
  }
  if (!prefab || !play || !play->Image_ScoreStar) {
    engine::Log::Warning("Molbane: no fly-to-counter template or no play screen score star; no star flies");
    return;
  }
  engine::GameObject* obj = engine::Resources::Instantiate(prefab);
  ItemMoveToUI* mover = obj ? obj->GetComponent<ItemMoveToUI>() : nullptr;
  if (!mover) {
    engine::Log::Warning("Molbane: the fly-to-counter template has no ItemMoveToUI; no star flies");
    if (obj) engine::GameObject::Destroy(obj);
    return;
  }
  obj->transform.SetPosition(from);
  mover->MoveStart(play->Image_ScoreStar->gameObject(), [] {
    GM* gm = GM::inst();
    if (Canvas_Play* p = Canvas_Play::inst(); p && gm) p->UpdateScoreCur(gm->playerInfo.ScoreCur(), true, true);
  }, delay);
}

}  // namespace

void ConnectBoardToGame(GM& gm, Molbane& board) {
  GM* g = &gm;
  BoardServices& s = board.services;
  s.player = [g] { return &g->playerInfo; };
  s.roundDelCount = [g] { return g->sr ? &g->sr->_delCount : nullptr; };
  s.speak = [g](const std::string& word) { g->StartTextToSpeech(word); };
  s.isMatchSetting = [g] { return g->StateIsPvpSetting(); };
  s.flyStarToScore = FlyStarToScore;
  s.text = [g](const std::string& id) { return g->GetText(id); };
  // Listening tiles in single-play rounds (the play screen's): a stage keeps its own challenge
  // and the two players of a match race on the same board.
  s.listeningTiles = [g] {
    const Canvas_Play* play = Canvas_Play::inst();
    return g->playerInfo.m_Learn_ListeningTiles && !g->StateIsPvpSetting() && play && play->IsShow();
  };
  s.noticeWindow = [](const std::string& message, const std::string& buttonText) -> engine::GameObject* {
    Canvas_ConfirmWindow* w = Canvas_ConfirmWindow::GetNewWindow({.message = message, .a = {.label = buttonText}, .timeScale = 1});
    return w ? w->gameObject() : nullptr;
  };
}
