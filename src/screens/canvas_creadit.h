// The credits: they scroll up once by themselves, one second of game time per entry, and can
// then be scrolled by hand. Closing them (button or back key) goes back to the lobby through
// the game manager's faded lobby entry.
#pragma once
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "ui/canvas_window.h"

class Canvas_Creadit : public QOR::CanvasWindow<Canvas_Creadit> {
 public:
  engine::ScrollRect* sr = nullptr;
  float scrollSpeed = 0;                     // not used by the scroll
  engine::RectTransform* Rt_Content = nullptr;   // one child per credits entry
  engine::Button* Button_Close = nullptr;
  engine::Vec2 HV;                           // the scroll view's normalised position, every frame

  // The fade over to the credits, run on the window root so that it outlives the window that
  // asked: out to the credits colour in 1 s, a wait of 1 s (`wait`'s clock), the credits, and
  // in again in 1 s.
  static void FadeOverToCredits(engine::TimeKind wait);

  void Awake() override;
  void Show() override;       // music, back key, the scroll and the position copy; the lobby hidden
  void Hide() override;       // the lobby shown again
  void OnClickClose();        // to the lobby with the fade

  static void Describe(engine::TypeInfo<Canvas_Creadit>& t);

 private:
  QOR::Action CloseAction() { return QOR::Action::Bind(this, &Canvas_Creadit::OnClickClose); }
  engine::Routine ScrollRoutine();
  engine::Routine CopyPositionRoutine();
};
