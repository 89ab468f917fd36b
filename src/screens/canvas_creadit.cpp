/*
 * Shows the credits in place of the lobby and rolls them once. FadeOverToCredits covers the screen
 * and calls Show, which hides the lobby, hooks the back key and starts two coroutines: one moves
 * the content, the other copies the scroll position into HV. Closing goes through the game's
 * enterLobby service, and Hide brings the lobby back and unhooks the key.
 */
#include "screens/canvas_creadit.h"

#include "core/game_services.h"
#include "core/sm.h"
#include "engine/world.h"
#include "screens/canvas_lobby.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

namespace {

constexpr engine::Color kCreditsFade = engine::Color::Rgb255(0xB8, 0xC1, 0xC5);

engine::Routine FadeOver(engine::TimeKind wait) {
  if (Canvas_Fade* fade = Canvas_Fade::inst()) fade->FadeOut(1, kCreditsFade);
  // Real time keeps running when game time is stopped or slowed, so the caller picks the clock
  // that will move.
  if (wait == engine::TimeKind::Real) co_await engine::WaitForSecondsRealtime(1);
  else co_await engine::WaitForSeconds(1);
  if (Canvas_Creadit::inst()) Canvas_Creadit::inst()->Show();
  if (Canvas_Fade* fade = Canvas_Fade::inst()) fade->FadeIn(1, kCreditsFade);
}

}  // namespace

void Canvas_Creadit::FadeOverToCredits(engine::TimeKind wait) {
  if (QOR::Canvas_Root* root = QOR::Canvas_Root::inst()) root->StartCoroutine(FadeOver(wait));
}

void Canvas_Creadit::Describe(engine::TypeInfo<Canvas_Creadit>& t) {
  t.Ref("sr", &Canvas_Creadit::sr)
      .Field("scrollSpeed", &Canvas_Creadit::scrollSpeed)
      .Ref("Rt_Content", &Canvas_Creadit::Rt_Content)
      .Ref("Button_Close", &Canvas_Creadit::Button_Close);
}

void Canvas_Creadit::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Close) Button_Close->onClick.AddListener([this] { OnClickClose(); });
}

void Canvas_Creadit::Show() {
  // A second call would add the back key action again and restart the roll.
  if (IsShow()) return;
  CanvasWindow::Show();
  if (SM::inst()) SM::inst()->PlayBgmRandom();
  QOR::QorEscControl::_Add(CloseAction());
  // CopyPositionRoutine never ends by itself, so a copy left from an earlier opening has to be
  // stopped here.
  StopAllCoroutines();
  StartCoroutine(ScrollRoutine());
  StartCoroutine(CopyPositionRoutine());
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Hide();
}

void Canvas_Creadit::Hide() {
  // Hiding a window that is not open must not bring up the lobby.
  if (!IsShow()) return CanvasWindow::Hide();
  CanvasWindow::Hide();
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Show();
  QOR::QorEscControl::_Remove(CloseAction());
}

void Canvas_Creadit::OnClickClose() {
  if (Game().enterLobby) Game().enterLobby(true, nullptr, true);
}

// The content rises from its place (anchored y 0) by its own height, linearly in game time,
// over one second per entry; then the player may drag it, springing back at the ends.
engine::Routine Canvas_Creadit::ScrollRoutine() {
  if (SM::inst()) SM::inst()->PlayBgmRandom();
  if (!sr || !Rt_Content) co_return;
  sr->SetVerticalNormalizedPosition(-10);
  // While the routine moves the content, the view must neither pull it back to its bounds nor add
  // momentum; the end of the routine switches both on.
  sr->movementType = engine::MovementType::Unrestricted;
  sr->inertia = false;
  const float duration = static_cast<float>(Rt_Content->gameObject()->ChildCount());
  const float end = Rt_Content->RectSize().y;
  Rt_Content->anchoredPosition = {Rt_Content->anchoredPosition.x, 0};
  float elapsed = 0;
  for (float t = 0; t < 1;) {
    elapsed += engine::Time::deltaTime();
    // With 40 entries, 10 seconds give t = 0.25 and a quarter of the height; with none, t is 1 at
    // once, which also avoids dividing by zero.
    t = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
    Rt_Content->anchoredPosition = {Rt_Content->anchoredPosition.x, end * t};
    if (t < 1) co_await engine::WaitForNextFrame();
  }
  sr->movementType = engine::MovementType::Elastic;
  sr->inertia = true;
}

engine::Routine Canvas_Creadit::CopyPositionRoutine() {
  while (true) {
    if (sr) HV = sr->normalizedPosition();
    co_await engine::WaitForNextFrame();
  }
}
