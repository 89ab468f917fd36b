/*
 * Presents a lost round and offers the ways on from it. Show takes the round's word, meaning and
 * mistakes from the shared screen helpers, schedules the save and locks the back key; Hide
 * releases that lock. The buttons lead to the lobby, to a new round or to sharing, and none of
 * their handlers hides this window itself.
 */
#include "screens/canvas_fail.h"

#include <string>

#include "core/game_services.h"
#include "core/sm.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

void Canvas_Fail::Describe(engine::TypeInfo<Canvas_Fail>& t) {
  t.Ref("animator", &Canvas_Fail::animator)
      .Ref("Text_Title", &Canvas_Fail::Text_Title)
      .Ref("Text_TitleExplain", &Canvas_Fail::Text_TitleExplain)
      .Ref("Text_Meaning", &Canvas_Fail::Text_Meaning)
      .Ref("ScrollRect_Mistakes", &Canvas_Fail::ScrollRect_Mistakes)
      .Ref("Text_Mistakes", &Canvas_Fail::Text_Mistakes)
      .Ref("Button_Home", &Canvas_Fail::Button_Home)
      .Ref("Button_ReStart", &Canvas_Fail::Button_ReStart)
      .Ref("QorButton_Share", &Canvas_Fail::QorButton_Share);
}

void Canvas_Fail::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  mistakes_.Bind(ScrollRect_Mistakes, Text_Mistakes, 4);
  if (Button_Home) Button_Home->onClick.AddListener([this] { OnButton_Home(); });
  if (Button_ReStart) Button_ReStart->onClick.AddListener([this] { OnButton_ReStart(); });
  if (QorButton_Share) QorButton_Share->OnPointClick += [this] { OnShare(); };
}

void Canvas_Fail::Show() {
  CanvasWindow::Show();
  if (animator) animator->Play("Fail");
  m_Input_Set(false, 0);
  m_Input_Set(true, 0.6f);
  // The save waits half a second of unscaled time, and the lambda captures nothing, so it does not
  // depend on this window still being open.
  if (Game().invokeUnScaledTime) Game().invokeUnScaledTime(0.5f, [] { SaveRecord(); });
  // Keyed by this object's instance id; Hide must unlock with the same id, or the lock stays.
  QOR::QorEscControl::_Lock(gameObject()->GetInstanceID());
  if (SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->S_Shock1);

  // The level the round started from, not the current one: level 120 and the word shop give the
  // title "[120] shop".
  const int old = Game().round ? Game().round->_oldPlayerWordLevel : 0;
  if (Text_Title) Text_Title->text = FormatText("[{0}] {1}", {std::to_string(old), RoundWord()});
  if (Text_Meaning) Text_Meaning->text = SpaceCommas(RoundMean());
  if (Text_TitleExplain) Text_TitleExplain->text = Text("Txid_FailExplain2");
  mistakes_.Show(RoundMistakes(true));  // the pairs mixed up and the words the time ran out on
}

void Canvas_Fail::Hide() {
  CanvasWindow::Hide();
  QOR::QorEscControl::_Unlock(gameObject()->GetInstanceID());
}

void Canvas_Fail::OnButton_Home() {
  PlayClick();
  if (Game().enterLobby) Game().enterLobby(true, nullptr, true);
}

void Canvas_Fail::OnButton_ReStart() {
  PlayClick();
  // Restarts at the player's current _wordLevel, which may differ from the old level in the title.
  if (const GameServices& game = Game(); game.player && game.enterPlayMode) game.enterPlayMode(true, game.player->_wordLevel);
}

void Canvas_Fail::OnShare() { ShareNextWord(); }
