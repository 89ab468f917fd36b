/*
 * Runs the ready check as a countdown that ends in one of two ways. Show starts the count;
 * ON_Ready stops it, sends the room call and keeps the window open, while ON_Cancel, reached by
 * the button or by the count's end, hides the window and reports the refusal. Both ways stop the
 * same tween, so the count cannot refuse a match already confirmed.
 */
#include "screens/canvas_confirm_wait.h"

#include <string>

#include "core/game_services.h"
#include "engine/ui/canvas.h"

namespace {
constexpr float kCountHold = 1;         // seconds the first number stays before the count runs
constexpr float kRefuseMessageSeconds = 3.5f;

// A button without a group of its own cannot be switched off: it gets one.
engine::CanvasGroup* GroupOf(QOR::QorCustomButton* button) {
  if (!button) return nullptr;
  auto* group = button->gameObject()->GetComponent<engine::CanvasGroup>();
  return group ? group : button->gameObject()->AddComponent<engine::CanvasGroup>();
}
}  // namespace

void Canvas_ConfirmWait::Describe(engine::TypeInfo<Canvas_ConfirmWait>& t) {
  t.Ref("Button_Cancel", &Canvas_ConfirmWait::Button_Cancel)
      .Ref("Button_Ready", &Canvas_ConfirmWait::Button_Ready)
      .Ref("Text_Count", &Canvas_ConfirmWait::Text_Count);
}

void Canvas_ConfirmWait::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Ready) Button_Ready->OnPointClick += [this] { ON_Ready(); };
  if (Button_Cancel) Button_Cancel->OnPointClick += [this] { ON_Cancel(); };
}

void Canvas_ConfirmWait::SetButtons(bool on) {
  for (QOR::QorCustomButton* b : {Button_Cancel, Button_Ready})
    if (engine::CanvasGroup* g = GroupOf(b)) g->interactable = on;
}

void Canvas_ConfirmWait::Show(int countSec) {
  CanvasWindow::Show();
  if (Text_Count) Text_Count->text = std::to_string(countSec);
  tween.Kill();
  // Show(5) holds 5 for one second, then counts to 0 over five, so the refusal comes after about
  // six seconds.
  tween = engine::Tween::Counter(gameObject(), countSec, 0, static_cast<float>(countSec), [this](int v) {
            if (Text_Count) Text_Count->text = std::to_string(v);
          })
              .SetDelay(kCountHold)
              .OnComplete([this] { ON_Cancel(); });
  isReady = false;
  SetButtons(true);
}

void Canvas_ConfirmWait::Hide() {
  CanvasWindow::Hide();
  tween.Kill();
  isReady = false;
  SetButtons(false);
}

void Canvas_ConfirmWait::ON_Ready() {
  // Only the first call sends; later ones just keep both buttons off, so the player cannot press
  // cancel after confirming.
  if (!isReady) {
    if (Game().sendRoomCall) Game().sendRoomCall("_OtherReadyRpc");
    isReady = true;
    tween.Kill();
    if (Text_Count) Text_Count->text = "I am ready !";
  }
  SetButtons(false);
}

void Canvas_ConfirmWait::ON_Cancel() {
  // Comes first so that the count is stopped and isReady cleared before matchRefused runs.
  Hide();
  if (Game().matchRefused) Game().matchRefused();
  if (Game().centerMessage) Game().centerMessage(Game().text ? Game().text("Txid_PvpRefuse") : "Txid_PvpRefuse", kRefuseMessageSeconds);
}
