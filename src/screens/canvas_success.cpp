/*
 * Shows the result of a won round and records it. Show fills the texts from the player and round
 * records, starts the star burst, hands the mistakes to the card that Awake bound, and sets a
 * delayed call that brings the buttons on and saves. The home action goes on the back-key stack in
 * Show and comes off in Hide, so the two calls have to stay paired. Button and back key share one
 * home handler, and leaving the window goes through the services in Game(), each of which may be
 * unset.
 */
#include "screens/canvas_success.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/game_services.h"
#include "core/palette.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/canvas_play.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

void Canvas_Success::Describe(engine::TypeInfo<Canvas_Success>& t) {
  t.Ref("animator", &Canvas_Success::animator)
      .Ref("Text_Title", &Canvas_Success::Text_Title)
      .Ref("Text_TitleExplain", &Canvas_Success::Text_TitleExplain)
      .Ref("Text_ResultWords", &Canvas_Success::Text_ResultWords)
      .Ref("ScrollRect_Mistakes", &Canvas_Success::ScrollRect_Mistakes)
      .Ref("Text_Mistakes", &Canvas_Success::Text_Mistakes)
      .Ref("Button_Home", &Canvas_Success::Button_Home)
      .Ref("Button_Continue", &Canvas_Success::Button_Continue)
      .Ref("Button_Rank", &Canvas_Success::Button_Rank)
      .Ref("Button_Rate", &Canvas_Success::Button_Rate)
      .Ref("QorButton_Share", &Canvas_Success::QorButton_Share);
}

void Canvas_Success::Awake() {
  CanvasWindow::Awake();
  // The listeners below are added, not assigned, so a second pass would run each handler twice per
  // press. Bind also has to see the panel before any card has moved its widgets.
  if (!IsFirst) return;
  mistakes_.Bind(ScrollRect_Mistakes, Text_Mistakes, 3);
  if (Button_Home) Button_Home->onClick.AddListener([this] { OnButton_Home(); });
  if (Button_Continue) Button_Continue->onClick.AddListener([this] { OnButton_Continue(); });
  if (QorButton_Share) QorButton_Share->OnPointClick += [this] { OnShare(); };
}

void Canvas_Success::Show() {
  CanvasWindow::Show();
  // The buttons appear at 0.75 s but input comes back at 1 s, so for a quarter of a second they
  // are visible and take no press.
  m_Input_Set(false, 0);
  SetActive(Button_Home, false);
  SetActive(Button_Continue, false);
  SetActive(QorButton_Share, false);
  m_Input_Set(true, 1);
  // Hide builds this action again to take the entry off, so both sides must go through HomeAction
  // to name the same target.
  QOR::QorEscControl::_Add(HomeAction());
  InvokeScaledTime(0.75f, [this] { SaveDataInvoke(); });
  if (animator) animator->Play("Success");
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_SuccessWindowOpen);
  // The member follows one burst at a time: a window shown again during a burst stops the running
  // routine before its handle is overwritten.
  celebration_.Stop();
  celebration_ = StartCoroutine(CelebrateRoutine());

  const GameServices& game = Game();
  const int now = game.player ? game.player->_wordLevel : 0;
  // Without a round the old level equals the new one, so the gain reads 0. With a round begun at
  // 200 and a player now at 203, the title is "203 ( 200 + 3)", the "+ 3" in green.
  const int old = game.round ? game.round->_oldPlayerWordLevel : now;
  const std::string gained = std::to_string(now - old);
  if (Text_Title)
    Text_Title->text = FormatText("{0} ( {1} <color=#B7FFA5> + {2}</color>)",
                                           {std::to_string(now), std::to_string(old), gained});
  if (Text_TitleExplain) Text_TitleExplain->text = FormatText(Text("Txid_SuccessExplain"), {gained});
  // Untimed practice gains neither a level nor apples, and says so.
  if (Canvas_Play::IsPractice(game.round)) {
    // Replaces the gain texts written just above. Practice is tested before the deck case, so a
    // practice round on the learner's own words gets the practice texts.
    if (Text_Title) Text_Title->text = FormatText("{0} ( {1} )", {std::to_string(now), Text("Txid_LearnOpt_Practice")});
    if (Text_TitleExplain) Text_TitleExplain->text = Text("Txid_LearnOpt_PracticeExplain");
  } else if (game.round && game.round->_testWord.IsDeck()) {
    // The learner's own words are no step of the dictionary: apples, but the level stays.
    if (Text_Title) Text_Title->text = FormatText("{0} ( {1} )", {std::to_string(now), Text("Txid_Rounds_MyWords")});
    // The amount comes from the reward constant, not from a difference in the player's record, so
    // it follows that constant when it changes.
    if (Text_TitleExplain)
      Text_TitleExplain->text =
          FormatText(Text("Txid_Rounds_MyWordsSuccess"), {std::to_string(QOR::PlayerInfo::_appleSuccessReward)});
  }
  const engine::Color red = RM::inst() ? RM::inst()->C_NaverCharRed : QOR::Palette::C_NaverCharRed;
  if (Text_ResultWords)
    Text_ResultWords->text = Colored(RoundWord(), red) + " : " + SpaceCommas(RoundMean());
  mistakes_.Show(RoundMistakes(false));  // the pairs mixed up on the way
}

// A short celebration: a ring of rainbow stars bursts from the badge, spins out and fades
// (1.2 s of game time), with a rising chime a moment after the window's own sound.
engine::Routine Canvas_Success::CelebrateRoutine() {
  constexpr int kStars = 18;
  constexpr float kLife = 1.2f;
  engine::GameObject* panel = Text_Title ? Text_Title->gameObject()->parent() : nullptr;
  // Without a title there is no panel to put the stars on, and the routine ends here, so the chime
  // is not played either.
  if (!panel) co_return;
  engine::GameObject* badge = panel->FindChild("Badge");
  const engine::Vec2 origin = badge && badge->GetComponent<engine::RectTransform>()
                                  ? badge->GetComponent<engine::RectTransform>()->anchoredPosition
                                  : engine::Vec2{};
  struct Star {
    engine::RectTransform* rect;
    engine::Image* image;
    engine::Vec2 velocity;
    float spin;
  };
  std::vector<Star> stars;
  engine::GameObject* burst = engine::GameObject::Create("Celebration", panel);
  for (int i = 0; i < kStars; ++i) {
    engine::GameObject* obj = engine::GameObject::Create("Star", burst);
    auto* rect = obj->AddComponent<engine::RectTransform>();
    if (badge) rect->anchorMin = rect->anchorMax = badge->GetComponent<engine::RectTransform>()->anchorMin;
    rect->anchoredPosition = origin;
    const float size = engine::Random::Range(34.0f, 64.0f);
    rect->sizeDelta = {size, size};
    auto* image = obj->AddComponent<engine::Image>();
    image->SetIcon("star");
    image->raycastTarget = false;
    image->color = QOR::Palette::ReadableRainbow(i);
    // Spreads the stars evenly with some jitter: 18 stars stand 20 degrees apart and each may
    // stray 6 degrees, so neighbours keep at least 8 degrees between them and the ring has no
    // large gap.
    const float angle = (static_cast<float>(i) + engine::Random::Range(-0.3f, 0.3f)) * 6.2831853f / kStars;
    const float speed = engine::Random::Range(420.0f, 720.0f);
    stars.push_back({rect, image, {std::cos(angle) * speed, std::sin(angle) * speed}, engine::Random::Range(-360.0f, 360.0f)});
  }
  // The routine lives across frames and the burst can be destroyed meanwhile, for example with its
  // panel. The raw pointers in `stars` are good only while the burst exists, so the loop tests
  // this handle before touching them.
  engine::Weak<engine::GameObject> alive(burst);
  bool chimed = false;
  for (float t = 0; t < kLife && alive; t += engine::Time::deltaTime()) {
    // The flag is set only when the clip is really asked for, so the chime plays once and a sound
    // manager that turns up late still gets it.
    if (!chimed && t >= 0.15f && SM::inst()) {
      chimed = true;
      SM::inst()->PlaySfx(SM::inst()->S_Celebrate);
    }
    const float dt = engine::Time::deltaTime();
    for (Star& s : stars) {
      // The velocity changes before the position uses it. At 60 frames a second the drag keeps
      // about 96% per frame, so a star at 600 units a second is down to about 578 after one frame.
      s.velocity = s.velocity * (1 - 2.2f * dt) + engine::Vec2{0, -260.0f * dt};  // drag, then a little fall
      s.rect->anchoredPosition = s.rect->anchoredPosition + s.velocity * dt;
      s.rect->gameObject()->transform.localRotation += s.spin * dt;
      // Clamping keeps the stars opaque for the first 0.8 s; then they fade evenly, to half at 1.0
      // s and to nothing at 1.2 s.
      s.image->color.a = engine::Clamp01((kLife - t) / 0.4f);
    }
    co_await engine::WaitForNextFrame();
  }
  if (alive) engine::GameObject::Destroy(alive.get());
}

void Canvas_Success::Hide() {
  CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(HomeAction());
}

// The buttons come on in the same call that saves, so a press on one of them finds the record
// already handed to the save service.
void Canvas_Success::SaveDataInvoke() {
  SetActive(Button_Home, true);
  SetActive(Button_Continue, true);
  SetActive(QorButton_Share, true);
  SaveRecord();
}

// Also runs from the back-key entry added in Show. The lobby is entered before the interstitial is
// requested, and the window is not hidden here but left to the lobby service.
void Canvas_Success::OnButton_Home() {
  PlayClick();
  const GameServices& game = Game();
  if (game.enterLobby) game.enterLobby(true, nullptr, true);
  if (game.playInterstitial) game.playInterstitial(false, 0.75f);
}

void Canvas_Success::OnButton_Continue() {
  PlayClick();
  // The level is read at the press, not kept from Show. Without a player or the service the press
  // only clicks.
  if (const GameServices& game = Game(); game.player && game.enterPlayMode) game.enterPlayMode(true, game.player->_wordLevel);
}

void Canvas_Success::OnShare() { ShareNextWord(); }

