/*
 * Runs the home screen between rounds, along with a coin counter and a row of life icons. Awake
 * binds the buttons and records the layout's positions, which the later moves rely on. Show then
 * writes the player's level and word, places the buttons and brings in the single panel. ON_Single
 * and ON_Multi trade the two panels by sliding them in opposite directions. The modes are entered
 * through hooks in Game(), which are tested before they are called.
 */
#include "screens/canvas_lobby.h"

#include <string>

#include "core/dm.h"
#include "core/game_services.h"
#include "core/palette.h"
#include "core/qor_util.h"
#include "core/sm.h"
#include "engine/os.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "screens/canvas_stage_select.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/canvas_fade.h"
#include "ui/confirm_windows.h"

using namespace Screens;

namespace {

constexpr float kLogoPulse = 1.2f;    // seconds from opaque to clear
constexpr float kPanelSlide = 0.2f;   // seconds, real time
constexpr engine::Color kCreditsFade = engine::Color::Rgb255(0xB8, 0xC1, 0xC5);

// Runs on the window root, so it outlives the hidden lobby.
engine::Routine CreditsTransition() {
  if (Canvas_Fade* fade = Canvas_Fade::inst()) fade->FadeOut(1, kCreditsFade);
  // The wait is as long as the fade-out, so the credits open behind the finished cover. The fade
  // window is fetched again afterwards and not kept across the wait, as it may have gone by then.
  co_await engine::WaitForSeconds(1);
  ShowCredits();
  if (Canvas_Fade* fade = Canvas_Fade::inst()) fade->FadeIn(1, kCreditsFade);
}

}  // namespace

// ---- Canvas_Lobby --------------------------------------------------------------------------

void Canvas_Lobby::Describe(engine::TypeInfo<Canvas_Lobby>& t) {
  // Each entry pairs a widget's name with the field for it, so a new widget needs an entry here as
  // well as a field. The slide positions are missing because Awake works them out.
  t.Ref("Button_Option", &Canvas_Lobby::Button_Option)
      .Ref("CanvasGroup_Logo", &Canvas_Lobby::CanvasGroup_Logo)
      .Ref("Button_Apple", &Canvas_Lobby::Button_Apple)
      .Ref("Text_Apple", &Canvas_Lobby::Text_Apple)
      .Ref("Text_CurrentWord", &Canvas_Lobby::Text_CurrentWord)
      .Ref("Text_CurrentOrder", &Canvas_Lobby::Text_CurrentOrder)
      .Ref("Button_Play", &Canvas_Lobby::Button_Play)
      .Ref("Button_PVP", &Canvas_Lobby::Button_PVP)
      .Ref("Text_PvpButtonName", &Canvas_Lobby::Text_PvpButtonName)
      .Ref("Button_ChangeToPvp", &Canvas_Lobby::Button_ChangeToPvp)
      .Ref("Button_ChangeToSingle", &Canvas_Lobby::Button_ChangeToSingle)
      .Ref("Button_PvpRefresh", &Canvas_Lobby::Button_PvpRefresh)
      .Ref("Button_PvpRank", &Canvas_Lobby::Button_PvpRank)
      .Ref("Button_Rank", &Canvas_Lobby::Button_Rank)
      .Ref("Button_Rating", &Canvas_Lobby::Button_Rating)
      .Ref("Button_Creadit", &Canvas_Lobby::Button_Creadit)
      .Ref("Button_Review", &Canvas_Lobby::Button_Review)
      .Ref("Button_Share", &Canvas_Lobby::Button_Share)
      .Ref("Button_FindWord", &Canvas_Lobby::Button_FindWord)
      .Ref("Button_Maze", &Canvas_Lobby::Button_Maze)
      .Ref("Button_Stage", &Canvas_Lobby::Button_Stage)
      .Ref("Button_MyWords", &Canvas_Lobby::Button_MyWords)
      .Ref("Layout_PlayBeside", &Canvas_Lobby::Layout_PlayBeside)
      .Ref("Layout_StageBeside", &Canvas_Lobby::Layout_StageBeside)
      .Ref("Panel_Single", &Canvas_Lobby::Panel_Single)
      .Ref("Panel_Pvp", &Canvas_Lobby::Panel_Pvp)
      .Ref("Text_CurrentPoint", &Canvas_Lobby::Text_CurrentPoint)
      .Ref("Text_CurrentWinLose", &Canvas_Lobby::Text_CurrentWinLose);
}

void Canvas_Lobby::Awake() {
  CanvasWindow::Awake();
  // What follows belongs to the first pass only: a second one would add OnOption to its button
  // again, and could record the beside-places of Play and Stage as their normal ones.
  if (!IsFirst) return;
  if (Button_Option) Button_Option->OnPointClick += [this] { OnOption(); };
  if (Button_Play) Button_Play->OnPointClick = [this] { ON_Play(); };
  if (Button_Rank) Button_Rank->OnPointClick = [this] { OnGoogleRank(); };
  if (Button_Rating) Button_Rating->OnPointClick = [this] { OnRating(); };
  if (Button_Creadit) Button_Creadit->OnPointClick = [this] { OnCreadit(); };
  if (Button_Review) Button_Review->OnPointClick = [this] { OnReview(); };
  if (Button_Share) Button_Share->OnPointClick = [this] { OnShare(); };
  if (Button_FindWord) Button_FindWord->OnPointClick = [this] { OnFindWord(); };
  if (Button_Maze) Button_Maze->OnPointClick = [this] { OnMaze(); };
  if (Button_Stage) Button_Stage->OnPointClick = [this] { OnStage(); };
  if (Button_MyWords) Button_MyWords->OnPointClick = [this] { OnMyWords(); };
  // Copies a button's position and size by value before PlaceMyWords can move it. A missing button
  // yields a default Place, which is never applied, since PlaceMyWords skips that button too.
  auto placeOf = [](const QOR::QorCustomButton* b) {
    const auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? Place{rt->anchoredPosition, rt->sizeDelta} : Place{};
  };
  playAlone_ = placeOf(Button_Play);
  stageAlone_ = placeOf(Button_Stage);
  // The slots only say where things go.
  SetActive(Layout_PlayBeside, false);
  SetActive(Layout_StageBeside, false);
  // The match panel: in and out, the rating, the leaderboard, and the match itself.
  if (Button_ChangeToPvp) Button_ChangeToPvp->OnPointClick = [this] { ON_Multi(); };
  if (Button_ChangeToSingle) Button_ChangeToSingle->OnPointClick = [this] { ON_Single(); };
  if (Button_PvpRefresh) Button_PvpRefresh->OnPointClick = [this] { RefreshSuccess(); };
  if (Button_PvpRank) Button_PvpRank->OnPointClick = [this] { OnGoogleRank(); };
  // The hook and the state are read at the press, not here, so a hook set after Awake still works.
  if (Button_PVP) Button_PVP->OnPointClick = [] {
    if (Game().enterMatchMode && !Game().HasState(QOR::PvpWatingOther | QOR::PvpReadyWating | QOR::PvpReadyed | QOR::PvpStarted))
      Game().enterMatchMode();
  };
  SetActive(Panel_Single, true);
  SetActive(Panel_Pvp, true);
  // Must be read before the first slide moves the panel. With the panel laid out at x = 0 and a
  // reference width W, the left position is -W and the right one W; the panel in view rests at 0.
  lPositionX = (Panel_Single ? Panel_Single->anchoredPosition.x : 0) - engine::kReferenceWidth;
  rPositionX = -lPositionX;
}

// The pulse loops without end, so it has to be killed here. Alpha goes back to 1 because the kill
// can come at any point of the fade.
void Canvas_Lobby::OnDisable() {
  if (!CanvasGroup_Logo) return;
  engine::Tween::KillAll(CanvasGroup_Logo->gameObject());
  CanvasGroup_Logo->alpha = 1;
}

// A word file read while the lobby is up (the options' question, a file dropped on the window).
void Canvas_Lobby::Update() {
  // The flag holds what was last laid out, so the row is placed again only on a change. A change
  // while the lobby is hidden is left to Show, which places the row each time.
  if (MyWordsWanted() != myWordsShown_ && IsShow()) PlaceMyWords();
}

void Canvas_Lobby::Show() {
  CanvasWindow::Show();
  const QOR::PlayerInfo* player = Game().player;
  const int level = player ? player->_wordLevel : 1;
  // Levels count from 1 and records from 0: level 5 shows record 4 and, with 3000 words, "5 /
  // 3000". Without a player, level 1 stands in. If there is no record, the old text stays.
  if (const MyDicInfo* r = DicRecord(level - 1); r && Text_CurrentWord)
    Text_CurrentWord->text = Colored(r->id + "\r\n" + SpaceCommas(r->GetMean(Game().lang)),
                                     QOR::Palette::ReadableRainbow(level - 1));  // readable on the navy card
  if (Text_CurrentOrder) Text_CurrentOrder->text = FormatText("{0} / {1}", {std::to_string(level), std::to_string(DicCount())});
  if (Text_Apple && player) Text_Apple->text = std::to_string(player->_apple);
  PlaceMyWords();
  ON_Single();
  // A placeholder until ON_Multi calls RefreshSuccess, which writes the rating over it.
  if (Text_CurrentPoint) Text_CurrentPoint->text = Text("Txid_ConnectionToServer");
  if (Text_CurrentWinLose) Text_CurrentWinLose->text.clear();
  if (CanvasGroup_Logo) {
    // Show has no check for being shown already, so an earlier pulse is killed first; otherwise
    // two would drive the same alpha. Starting from 1, one full cycle takes 2.4 s: 1.2 s out and
    // 1.2 s back.
    engine::Tween::KillAll(CanvasGroup_Logo->gameObject());
    CanvasGroup_Logo->alpha = 1;
    engine::Tween::Fade(CanvasGroup_Logo, 0, kLogoPulse).SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void Canvas_Lobby::ON_Single() {
  // A slide still running is brought to its end before the switches below. Otherwise the callback
  // from ON_Multi could come late and switch off the single panel that is just being shown.
  if (Panel_Single) engine::Tween::CompleteAll(Panel_Single->gameObject());
  if (Panel_Pvp) engine::Tween::CompleteAll(Panel_Pvp->gameObject());
  // Run at once, so that the match buttons are gone during the slide, and again when it ends. The
  // callback holds its own copy, as this local is gone by then.
  auto hideMatchButtons = [this] {
    SetActive(Button_ChangeToSingle, false);
    SetActive(Button_PvpRank, false);
    SetActive(Button_PvpRefresh, false);
  };
  hideMatchButtons();
  // Only the panel in view is switched on, once it has slid in (nothing is drawn off screen).
  SetActive(Panel_Single, true);
  // Real time keeps the slide moving at any time scale. The match card goes off only at the end,
  // so it stays visible while it slides out.
  if (Panel_Single)
    engine::Tween::MoveAnchoredX(Panel_Single, 0, kPanelSlide).SetUpdate(engine::TimeKind::Real).OnComplete([this, hideMatchButtons] {
      hideMatchButtons();
      SetActive(MatchCard(), false);
    });
  if (Panel_Pvp) engine::Tween::MoveAnchoredX(Panel_Pvp, rPositionX, kPanelSlide).SetUpdate(engine::TimeKind::Real);
}

// Looked up by name on each call, so the layout's child must keep the name "MatchCard". The result
// is null when the panel, the child or its RectTransform is missing.
engine::RectTransform* Canvas_Lobby::MatchCard() const {
  engine::GameObject* card = Panel_Pvp ? Panel_Pvp->gameObject()->FindChild("MatchCard") : nullptr;
  return card ? card->GetComponent<engine::RectTransform>() : nullptr;
}

void Canvas_Lobby::ON_Multi() {
  if (Panel_Single) engine::Tween::CompleteAll(Panel_Single->gameObject());
  if (Panel_Pvp) engine::Tween::CompleteAll(Panel_Pvp->gameObject());
  // The card comes on and its figures are written before the slide starts, so the panel does not
  // come in empty. The single panel is switched off only once it is out of view.
  SetActive(MatchCard(), true);
  SetActive(Button_ChangeToSingle, true);
  SetActive(Button_PvpRank, true);
  SetActive(Button_PvpRefresh, true);
  RefreshSuccess();
  if (Panel_Single)
    engine::Tween::MoveAnchoredX(Panel_Single, lPositionX, kPanelSlide).SetUpdate(engine::TimeKind::Real).OnComplete([this] {
      SetActive(Panel_Single, false);
    });
  if (Panel_Pvp) engine::Tween::MoveAnchoredX(Panel_Pvp, 0, kPanelSlide).SetUpdate(engine::TimeKind::Real);
}

void Canvas_Lobby::OnOption() {
  if (!IsOptionsShown()) ShowOptions();
}

void Canvas_Lobby::ON_Play() {
  const GameServices& game = Game();
  if (!game.player) return;
  if (game.speak) game.speak("");
  if (game.enterPlayMode) game.enterPlayMode(true, game.player->_wordLevel);
}

void Canvas_Lobby::OnGoogleRank() { ShowLeaderboard(); }
void Canvas_Lobby::OnReview() { ShowReview(); }
void Canvas_Lobby::OnFindWord() { ShowFindWord(); }

void Canvas_Lobby::OnMaze() {
  if (Game().enterMazeMode) Game().enterMazeMode();
}
void Canvas_Lobby::OnStage() {
  if (Canvas_StageSelect* select = Canvas_StageSelect::inst()) select->Show();
}
void Canvas_Lobby::OnShare() { ShareNextWord(); }

void Canvas_Lobby::OnMyWords() {
  const GameServices& game = Game();
  if (game.speak) game.speak("");
  if (game.enterMyWordsMode) game.enterMyWordsMode();
}

bool Canvas_Lobby::MyWordsWanted() const {
  // Both slots are required as well as the button, since without them Play and Stage would have
  // nowhere to make room. The list pointer is tested before it is read.
  return Button_MyWords && Layout_PlayBeside && Layout_StageBeside && Game().myWords && !Game().myWords->empty();
}

void Canvas_Lobby::PlaceMyWords() {
  const bool mine = MyWordsWanted();
  SetActive(Button_MyWords, mine);
  myWordsShown_ = mine;
  // Sets absolute values taken from the slot or, with a null slot, from the recorded place, so
  // repeated calls do not drift. When the first word arrives, Play moves to its slot; when the
  // list is emptied, it returns to playAlone_.
  auto put = [](QOR::QorCustomButton* b, const Place& alone, const engine::RectTransform* slot) {
    auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    rt->anchoredPosition = slot ? slot->anchoredPosition : alone.position;
    rt->sizeDelta = slot ? slot->sizeDelta : alone.size;
  };
  put(Button_Play, playAlone_, mine ? Layout_PlayBeside : nullptr);
  put(Button_Stage, stageAlone_, mine ? Layout_StageBeside : nullptr);
}

void Canvas_Lobby::OnRating() {
  // Captures nothing and looks up the hook only when OK is pressed.
  auto rate = [] {
    if (Game().rate) Game().rate("This is My Game !", DM::STR_ShareLink());
  };
  Canvas_ConfirmWindow_Simple_Small::GetNewWindow({.caption = Text("Txid_RateButton"),
                                                   .message = Text("Txid_RateButtonConfirm"),
                                                   .a = {"OK", rate},
                                                   .b = {.label = "NO"},
                                                   .timeScale = 1});
}

void Canvas_Lobby::OnCreadit() {
  QOR::Canvas_Root* root = QOR::Canvas_Root::inst();
  // Checked before Hide, so that the lobby stays up when there are no credits to show or no root
  // to run the transition.
  if (!CreditsAvailable() || !root) return ComingSoon();
  Hide();
  root->StartCoroutine(CreditsTransition());
}

void Canvas_Lobby::OnNaver() { engine::Os::OpenUrl(DM::STR_NaverCafe()); }

void Canvas_Lobby::RefreshSuccess() {
  // Reads the figures the player object already holds and sends no request. Without a player the
  // texts keep what they show. With 3 wins and 2 losses the line reads "Win 3 - Lose 2", the
  // second half in black.
  if (!Game().player) return;
  const QOR::PvpInfo& pvp = Game().player->_pvpInfo;
  if (Text_CurrentPoint) Text_CurrentPoint->text = std::to_string(pvp._elo);
  if (Text_CurrentWinLose)
    Text_CurrentWinLose->text = FormatText("Win {0} - <color=#000000>Lose {1}</color>",
                                           {std::to_string(pvp._winCount), std::to_string(pvp._loseCount)});
}

// ---- Canvas_Lobby_Level --------------------------------------------------------------------

void Canvas_Lobby_Level::Describe(engine::TypeInfo<Canvas_Lobby_Level>& t) {
  t.Ref("Text_Caption", &Canvas_Lobby_Level::Text_Caption)
      .Ref("Image_ProgressBar", &Canvas_Lobby_Level::Image_ProgressBar)
      .Ref("Text_ProgressRate", &Canvas_Lobby_Level::Text_ProgressRate)
      .Ref("Text_BestTime", &Canvas_Lobby_Level::Text_BestTime)
      .Ref("Text_LevelInfo", &Canvas_Lobby_Level::Text_LevelInfo)
      .Ref("Button_Example", &Canvas_Lobby_Level::Button_Example)
      .Ref("Button_Challenge", &Canvas_Lobby_Level::Button_Challenge)
      .Ref("Rt_Mask", &Canvas_Lobby_Level::Rt_Mask);
}

// ---- Canvas_Coin ---------------------------------------------------------------------------

void Canvas_Coin::UpdateCoinCount(const std::string& coinCountString) {
  // The comparison comes before the shown check, so a count written while hidden stays silent for
  // good: "12" set then and passed again once the window is shown plays nothing.
  if (!Text_Coin || Text_Coin->text == coinCountString) return;
  Text_Coin->text = coinCountString;
  if (!IsShow()) return;
  if (animator) animator->Play("Canvas_Coin_ComeIn");
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_CoinObtain);
}

void Canvas_Coin::Describe(engine::TypeInfo<Canvas_Coin>& t) {
  t.Ref("animator", &Canvas_Coin::animator).Ref("Text_Coin", &Canvas_Coin::Text_Coin);
}

// ---- Canvas_Heart --------------------------------------------------------------------------

void Canvas_Heart::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  SetActive(Image_Sheild_Sample, false);
}

void Canvas_Heart::UpdateHeartCount(int countTo) {
  if (countTo < 0 || !RT_PanelHearts) return;
  engine::GameObject* panel = RT_PanelHearts->gameObject();
  const int count = panel->ChildCount();
  const int n = count - 1;  // the template is one of the children
  // Icons go from the last child down to index 1, so the template must be child 0 to survive. With
  // 4 children there are 3 icons: a target of 1 destroys children 3 and 2, and a target of 5 adds
  // two copies below.
  for (int k = 0; k < n - countTo; ++k) engine::GameObject::Destroy(panel->Child(count - 1 - k));
  if (!Image_Sheild_Sample) return;
  for (int i = n; i < countTo; ++i) {
    engine::GameObject* icon = engine::Resources::Instantiate(Image_Sheild_Sample->gameObject(), panel);
    // The template was switched off in Awake, so its copy has to be switched on.
    if (icon) icon->SetActive(true);
  }
}

void Canvas_Heart::Describe(engine::TypeInfo<Canvas_Heart>& t) {
  t.Ref("RT_PanelHearts", &Canvas_Heart::RT_PanelHearts).Ref("Image_Sheild_Sample", &Canvas_Heart::Image_Sheild_Sample);
}
