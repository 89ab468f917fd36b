/*
 * Implements the delayed-call routines and the plain, many-copy window. Awake puts Hide on the
 * shared HideAll list and OnDestroy takes it off again, while Show and Hide change the active
 * state and both input flags together.
 */
#include "ui/canvas_window.h"

#include "engine/world.h"

namespace QOR {

// The action is taken by value so that it lives in the routine's own frame during the wait; a
// reference could dangle by then.
engine::Routine InvokeScaledTimeIenum(float delayTime, std::function<void()> action) {
  co_await engine::WaitForSeconds(delayTime);
  if (action) action();
}

engine::Routine InvokeUnScaledTimeIenum(float delayTime, std::function<void()> action) {
  co_await engine::WaitForSecondsRealtime(delayTime);
  if (action) action();
}

}  // namespace QOR

// ---- CanvasWindow (plain) ------------------------------------------------------------------

void CanvasWindow::Awake() {
  QOR::Canvas_Root::HideAll.Add(HideAction());
  registered_ = true;
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void CanvasWindow::OnDestroy() {
  // A duplicate CanvasWindowSingletone returns before this class's Awake, so it has nothing to
  // remove.
  if (registered_) QOR::Canvas_Root::HideAll.Remove(HideAction());
  registered_ = false;
}

void CanvasWindow::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (canvasGroup) canvasGroup->interactable = canvasGroup->blocksRaycasts = true;
}

void CanvasWindow::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  if (canvasGroup) canvasGroup->interactable = canvasGroup->blocksRaycasts = false;
}

bool CanvasWindow::IsCanInput() const { return IsShow() && canvasGroup && canvasGroup->interactable; }

void CanvasWindow::SetIsCanInput(bool on) {
  // blocksRaycasts is left as it is, so a locked window still catches the pointer.
  if (canvasGroup) canvasGroup->interactable = on;
}

engine::RoutineHandle CanvasWindow::InvokeUnScaledTime(float delayTime, std::function<void()> action) {
  return StartCoroutine(QOR::InvokeUnScaledTimeIenum(delayTime, std::move(action)));
}

engine::RoutineHandle CanvasWindow::InvokeScaledTime(float delayTime, std::function<void()> action) {
  return StartCoroutine(QOR::InvokeScaledTimeIenum(delayTime, std::move(action)));
}
