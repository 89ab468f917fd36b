#include "screens/canvas_success.h"

#include <string>

#include "core/game_services.h"
#include "core/rm.h"
#include "core/sm.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

void Canvas_Success::Describe(engine::TypeInfo<Canvas_Success>& t) {
  t.Ref("animator", &Canvas_Success::animator)
      .Ref("Text_Title", &Canvas_Success::Text_Title)
      .Ref("Text_TitleExplain", &Canvas_Success::Text_TitleExplain)
      .Ref("Text_ResultWords", &Canvas_Success::Text_ResultWords)
      .Ref("Button_Home", &Canvas_Success::Button_Home)
      .Ref("Button_Continue", &Canvas_Success::Button_Continue)
      .Ref("Button_Rank", &Canvas_Success::Button_Rank)
      .Ref("Button_Rate", &Canvas_Success::Button_Rate)
      .Ref("QorButton_Share", &Canvas_Success::QorButton_Share);
}

void Canvas_Success::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Home) Button_Home->onClick.AddListener([this] { OnButton_Home(); });
  if (Button_Continue) Button_Continue->onClick.AddListener([this] { OnButton_Continue(); });
  if (QorButton_Share) QorButton_Share->OnPointClick += [this] { OnShare(); };
}

void Canvas_Success::Show() {
  CanvasWindow::Show();
  m_Input_Set(false, 0);
  SetActive(Button_Home, false);
  SetActive(Button_Continue, false);
  SetActive(QorButton_Share, false);
  m_Input_Set(true, 1);
  QOR::QorEscControl::_Add(HomeAction());
  InvokeScaledTime(0.75f, [this] { SaveDataInvoke(); });
  if (animator) animator->Play("Success");
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_SuccessWindowOpen);

  const GameServices& game = Game();
  const int now = game.player ? game.player->_wordLevel : 0;
  const int old = game.round ? game.round->_oldPlayerWordLevel : now;
  const std::string gained = std::to_string(now - old);
  if (Text_Title)
    Text_Title->text = FormatText("{0} ( {1} <color=#B7FFA5> + {2}</color>)",
                                           {std::to_string(now), std::to_string(old), gained});
  if (Text_TitleExplain) Text_TitleExplain->text = FormatText(Text("Txid_SuccessExplain"), {gained});
  const engine::Color red = RM::inst() ? RM::inst()->C_NaverCharRed : QOR::Palette::C_NaverCharRed;
  if (Text_ResultWords)
    Text_ResultWords->text = Colored(RoundWord(), red) + " : " + SpaceCommas(RoundMean());
}

void Canvas_Success::Hide() {
  CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(HomeAction());
}

void Canvas_Success::SaveDataInvoke() {
  SetActive(Button_Home, true);
  SetActive(Button_Continue, true);
  SetActive(QorButton_Share, true);
  SaveRecord();
}

void Canvas_Success::OnButton_Home() {
  PlayClick();
  const GameServices& game = Game();
  if (game.enterLobby) game.enterLobby(true, nullptr, true);
  if (game.playInterstitial) game.playInterstitial(false, 0.75f);
}

void Canvas_Success::OnButton_Continue() {
  PlayClick();
  if (const GameServices& game = Game(); game.player && game.enterPlayMode) game.enterPlayMode(true, game.player->_wordLevel);
}

void Canvas_Success::OnShare() { ShareNextWord(); }

