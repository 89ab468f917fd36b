/*
 * Runs every child window's creation step once, when the root is created, and gates pointer input
 * for the whole tree. The static functions work on the current instance or on uiCamera, and each
 * tests for null first, so callers need no root to exist.
 */
#include "ui/canvas_root.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace QOR {

void Canvas_Root::Awake() {
  MonoSingletone<Canvas_Root>::Awake();
  // uiCamera is static, so a second root that went past this line would overwrite the first root's
  // camera.
  if (!IsFirst) return;
  engine::GameObject* camObj = gameObject()->FindChild("Camera_UI");
  uiCamera = camObj ? camObj->GetComponent<engine::Camera>() : nullptr;
  cg = GetComponent<engine::CanvasGroup>();
  if (!cg) {
    engine::Log::Error("Canvas Root need CanvasGroup");
    cg = gameObject()->AddComponent<engine::CanvasGroup>();
  }
  // Off, on, off: every window below runs its creation step and is left hidden.
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    engine::GameObject* child = gameObject()->Child(i);
    if (!child->GetComponent<engine::Canvas>()) continue;
    child->SetActive(false);
    child->SetActive(true);
    child->SetActive(false);
  }
  CachedCanvasResources();
}

void Canvas_Root::ResetUiCamera() {
  if (uiCamera) uiCamera->cullingMask = 1 << engine::Camera::kUiLayer;
}

void Canvas_Root::OnDestroy() {
  // Tested so that a duplicate root being destroyed leaves the live root's camera pointer alone.
  if (IsFirst && inst() == this) uiCamera = nullptr;
  MonoSingletone<Canvas_Root>::OnDestroy();
}

void Canvas_Root::SetInteractable(bool isInteractable) {
  if (Canvas_Root* r = inst(); r && r->cg) r->cg->blocksRaycasts = isInteractable;
}

bool Canvas_Root::IsInteractable() {
  Canvas_Root* r = inst();
  return !r || !r->cg || r->cg->blocksRaycasts;
}

void Canvas_Root::CachedCanvasResources() { engine::Resources::Load("UI/Canvas_ConfirmWindowCaption"); }

}  // namespace QOR
