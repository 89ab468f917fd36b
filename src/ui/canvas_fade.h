// Full-screen covers drawn above every window, all timed in real time (they animate while the
// game's time scale is 0):
// - Canvas_Fade: the one fade layer. The mask pair (MaskScreenOpen 0.25 s / MaskScreenClose
//   0.15 s) covers the screen while the game manager swaps the UI; the colour pair (FadeOut /
//   FadeIn) fades to and from a solid colour. While a routine runs, the root input gate is
//   closed. Each operation returns its routine's handle for the caller to wait on.
// - Canvas_JustInputMask: a screen window that dims the screen half black and holds a
//   back-key lock while shown.
// - QOR_ScreenTransition: fades the rendered picture towards black by its "_Fade" value in
//   game time (no caller in the game flow).
#pragma once
#include <string>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/graphic.h"
#include "ui/canvas_window.h"

class Canvas_Fade : public QOR::MonoSingletone<Canvas_Fade> {
 public:
  engine::Ease animationCurve = engine::Ease::Linear;   // elapsed fraction -> colour blend
  engine::Image* fadeImage = nullptr;       // the colour layer; the first Image below when empty
  engine::UiAnimator* UIBasicAnimator = nullptr;  // plays the mask's two states
  engine::Image* maskImage = nullptr;       // the mask layer

  void Awake() override;

  engine::RoutineHandle MaskScreenOpen();   // cover (0.25 s); the mask stays up
  engine::RoutineHandle MaskScreenClose();  // uncover (0.15 s), then hide the layer
  // Transparent -> colorTo over `duration` s; the colour stays on screen.
  engine::RoutineHandle FadeOut(float duration, engine::Color colorTo);
  // colorFrom -> transparent over `duration` s, then hide the layer.
  engine::RoutineHandle FadeIn(float duration, engine::Color colorFrom);
  engine::Color GetCurrentColor() const;

  void SetCurve(const std::string& easeName);
  static void Describe(engine::TypeInfo<Canvas_Fade>& t);

 private:
  void Begin(bool mask);   // layer on and on top, exactly one of the two images shown
  engine::Routine MaskOpenRoutine();
  engine::Routine MaskCloseRoutine();
  engine::Routine FadeRoutine(float duration, engine::Color from, engine::Color to, bool hideAtEnd);
};

class Canvas_JustInputMask : public QOR::CanvasWindow<Canvas_JustInputMask> {
 public:
  engine::Image* Image_Mask = nullptr;   // the full-screen image whose colour is animated

  void Show() override;      // shows, locks the back key, dims to half black in 0.18 s
  void HideWithAni();        // unlocks, darkens to black in 0.18 s, then hides
  void Hide() override;      // also gives the lock back (a mask hidden by HideAll must not
                             // leave the back key locked)
  static void Describe(engine::TypeInfo<Canvas_JustInputMask>& t);

 private:
  engine::Routine Paint(engine::Color from, engine::Color to, bool hideAtEnd);
};

class QOR_ScreenTransition : public engine::Component {
 public:
  bool TextureMaterial = true;   // the fade-to-black pass is drawn (false: picture unchanged)
  float period = 0.5f;           // seconds of game time per transition
  float intensive = 0;           // the last value written to "_Fade"
  engine::Ease aniCurve = engine::Ease::Linear;

  float Fade() const { return fade_; }   // the "_Fade" parameter: 0 clear, 1 black
  void StartFadeOut();
  void StartFadeIn();

  void Awake() override;         // adds the draw pass (once per world)
  void OnEnable() override;      // "_Fade" = 0
  void Update() override;        // debug keys in test mode: K fades out, L fades in
  static void Describe(engine::TypeInfo<QOR_ScreenTransition>& t);

 private:
  engine::Routine Run(float from, float to);
  float fade_ = 0;
};
