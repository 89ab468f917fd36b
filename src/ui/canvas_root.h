// Canvas_Root: the one object above every screen window. At creation it switches each child
// that carries a Canvas off, on and off again, so that every window under it runs its
// creation step (registers with HideAll, claims its inst) and starts hidden. Its own
// CanvasGroup is the root input gate: with blocksRaycasts off no window under it gets the
// pointer (the fades and the confirmation windows close it for short moments).
#pragma once
#include "core/action.h"
#include "core/singleton.h"
#include "engine/ui/canvas.h"
#include "engine/world2d/camera.h"

namespace QOR {

class Canvas_Root : public MonoSingletone<Canvas_Root> {
 public:
  using DelegateHide = MulticastAction;
  // The Hide of every registered window, in registration order; Invoke() hides them all.
  static inline DelegateHide HideAll;
  // The camera on the child named "Camera_UI" (null when the scene has none: the UI is drawn
  // in screen space here, so nothing needs it).
  static inline engine::Camera* uiCamera = nullptr;
  // The UI camera draws the "UI" layer only (nothing calls it; the mask is not drawn by yet).
  static void ResetUiCamera();

  void Awake() override;
  void OnDestroy() override;

  // The root input gate (no-ops without a root; IsInteractable is then true).
  static void SetInteractable(bool isInteractable);
  static bool IsInteractable();
  // Loads the caption window's template once so that later pop-ups open without a file read.
  void CachedCanvasResources();

 private:
  engine::CanvasGroup* cg = nullptr;
};

}  // namespace QOR
