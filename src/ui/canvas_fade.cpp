/*
 * Covers the screen in three ways. Canvas_Fade wakes its layer, shows one of its two images and
 * runs a routine that holds interaction off until it ends; opening the mask and fading out leave
 * the layer active, closing the mask and fading in switch it off. Canvas_JustInputMask darkens its
 * image while holding a lock on the escape control. QOR_ScreenTransition paints a black rectangle
 * in a draw pass, with the strength its routine sets.
 */
#include "ui/canvas_fade.h"

#include "core/game_services.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

using engine::Color;
using QOR::Canvas_Root;

// ---- Canvas_Fade ----------------------------------------------------------------------------

void Canvas_Fade::Describe(engine::TypeInfo<Canvas_Fade>& t) {
  t.Ref("fadeImage", &Canvas_Fade::fadeImage)
      .Ref("maskImage", &Canvas_Fade::maskImage)
      .Ref("UIBasicAnimator", &Canvas_Fade::UIBasicAnimator)
      .Setter("animationCurve", &Canvas_Fade::SetCurve);
}

void Canvas_Fade::SetCurve(const std::string& easeName) {
  if (!engine::EaseFromName(easeName, animationCurve))
    engine::Log::Warningf("Canvas_Fade: unknown curve \"", easeName, "\", linear is used");
}

void Canvas_Fade::Awake() {
  MonoSingletone<Canvas_Fade>::Awake();
  // A later duplicate leaves its images and active state alone.
  if (!IsFirst) return;
  if (!fadeImage) fadeImage = gameObject()->GetComponentInChildren<engine::Image>(true);
  if (!UIBasicAnimator && maskImage) UIBasicAnimator = maskImage->GetComponent<engine::UiAnimator>();
  gameObject()->SetActive(false);
  if (fadeImage) fadeImage->gameObject()->SetActive(false);
  if (maskImage) maskImage->gameObject()->SetActive(false);
}

void Canvas_Fade::Begin(bool mask) {
  // The layer sleeps between uses and must be active before the callers start a routine on it.
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  engine::Image* shown = mask ? maskImage : fadeImage;
  engine::Image* hidden = mask ? fadeImage : maskImage;
  // Both references can name one image: Awake's fallback takes an image from the children, which
  // may be the mask.
  if (hidden && hidden != shown) hidden->gameObject()->SetActive(false);
  if (shown) shown->gameObject()->SetActive(true);
  else engine::Log::Warningf("Canvas_Fade: no ", mask ? "maskImage" : "fadeImage");
}

engine::RoutineHandle Canvas_Fade::MaskScreenOpen() {
  Begin(true);
  return StartCoroutine(MaskOpenRoutine());
}

engine::RoutineHandle Canvas_Fade::MaskScreenClose() {
  Begin(true);
  return StartCoroutine(MaskCloseRoutine());
}

// Starts from the same colour at alpha 0, so the hue does not shift. The layer stays active at the
// end and goes on covering the screen.
engine::RoutineHandle Canvas_Fade::FadeOut(float duration, Color colorTo) {
  Begin(false);
  return StartCoroutine(FadeRoutine(duration, colorTo.WithAlpha(0), colorTo, false));
}

engine::RoutineHandle Canvas_Fade::FadeIn(float duration, Color colorFrom) {
  Begin(false);
  return StartCoroutine(FadeRoutine(duration, colorFrom, colorFrom.WithAlpha(0), true));
}

Color Canvas_Fade::GetCurrentColor() const { return fadeImage ? fadeImage->color : Color{0, 0, 0, 0}; }

engine::Routine Canvas_Fade::MaskOpenRoutine() {
  Canvas_Root::SetInteractable(false);
  if (UIBasicAnimator) UIBasicAnimator->Play("UITransparentOpen", 0.25f);
  co_await engine::WaitForSecondsRealtime(0.25f);
  Canvas_Root::SetInteractable(true);
}

engine::Routine Canvas_Fade::MaskCloseRoutine() {
  Canvas_Root::SetInteractable(false);
  if (UIBasicAnimator) UIBasicAnimator->Play("UITransparentClose", 0.15f);
  co_await engine::WaitForSecondsRealtime(0.15f);
  gameObject()->SetActive(false);   // ends every other routine of the layer, too
  // Comes last, so interaction returns once the layer is gone.
  Canvas_Root::SetInteractable(true);
}

// One frame without painting, then a blend per frame until the fraction reaches 1.
engine::Routine Canvas_Fade::FadeRoutine(float duration, Color from, Color to, bool hideAtEnd) {
  Canvas_Root::SetInteractable(false);
  float elapsed = 0;
  co_await engine::WaitForNextFrame();
  for (;;) {
    elapsed += engine::Time::unscaledDeltaTime();
    // A duration of 0 or less gives 1 at once: a single paint of the end colour. With a duration
    // of 0.5, 0.1 s elapsed gives 0.2.
    const float t = duration > 0 ? elapsed / duration : 1.0f;
    // The curve may overshoot; the clamp keeps the colour between the two ends.
    if (fadeImage) fadeImage->color = Color::Lerp(from, to, engine::Clamp01(engine::Evaluate(animationCurve, t)));
    // Tests the time, not the curve's value, so the loop ends whatever curve is set.
    if (t >= 1) break;
    co_await engine::WaitForNextFrame();
  }
  if (hideAtEnd) gameObject()->SetActive(false);
  Canvas_Root::SetInteractable(true);
}

// ---- Canvas_JustInputMask ----------------------------------------------------------------

void Canvas_JustInputMask::Describe(engine::TypeInfo<Canvas_JustInputMask>& t) {
  t.Ref("Image_Mask", &Canvas_JustInputMask::Image_Mask);
}

void Canvas_JustInputMask::Show() {
  CanvasWindow::Show();
  // Keyed by this object's id; Hide and HideWithAni unlock with the same id.
  QOR::QorEscControl::_Lock(gameObject()->GetInstanceID());
  StartCoroutine(Paint({0, 0, 0, 0}, {0, 0, 0, 0.5f}, false));
}

void Canvas_JustInputMask::HideWithAni() {
  QOR::QorEscControl::_Unlock(gameObject()->GetInstanceID());
  // An inactive object cannot run the routine, so it hides directly.
  if (!gameObject()->activeInHierarchy()) {
    Hide();
    return;
  }
  // Darkens on from Show's end value, alpha 0.5, to full black, and then hides.
  StartCoroutine(Paint({0, 0, 0, 0.5f}, {0, 0, 0, 1}, true));
}

void Canvas_JustInputMask::Hide() {
  QOR::QorEscControl::_Unlock(gameObject()->GetInstanceID());
  CanvasWindow::Hide();
}

engine::Routine Canvas_JustInputMask::Paint(Color from, Color to, bool hideAtEnd) {
  constexpr float kDuration = 0.18f;
  float elapsed = 0;
  for (;;) {
    // Tested before the step, so the final, clamped colour stays for a frame before Hide. In Show,
    // 0.09 s elapsed paints alpha 0.25.
    if (elapsed >= kDuration) break;
    elapsed += engine::Time::unscaledDeltaTime();
    if (Image_Mask) Image_Mask->color = Color::Lerp(from, to, engine::Clamp01(elapsed / kDuration));
    co_await engine::WaitForNextFrame();
  }
  if (hideAtEnd) Hide();
}

// ---- QOR_ScreenTransition ----------------------------------------------------------------

void QOR_ScreenTransition::Describe(engine::TypeInfo<QOR_ScreenTransition>& t) {
  t.Field("TextureMaterial", &QOR_ScreenTransition::TextureMaterial).Field("period", &QOR_ScreenTransition::period);
}

void QOR_ScreenTransition::Awake() {
  // The draw pass can outlive this component, so it holds a weak handle and checks it on each
  // draw.
  engine::Weak<QOR_ScreenTransition> self(this);
  engine::World::Current().AddDrawPass([self](engine::DrawList& out) {
    QOR_ScreenTransition* s = self.get();
    if (!s || !s->isActiveAndEnabled() || !s->TextureMaterial || s->fade_ <= 0) return;
    engine::DrawCmd& c = out.Add(engine::DrawKind::Rect);
    c.rect = {0, 0, static_cast<float>(out.width), static_cast<float>(out.height)};
    c.color = {0, 0, 0, engine::Clamp01(s->fade_)};
    c.source = s->gameObject()->Path();
  });
}

// Waking the object clears the previous fade, so the StartFade methods wake it before they start
// Run.
void QOR_ScreenTransition::OnEnable() { fade_ = 0; }

void QOR_ScreenTransition::Update() {
  const GameServices& game = Game();
  // The callback may be unset, so it is tested before the call; the two keys work in a game test
  // alone.
  if (!game.isGameTest || !game.isGameTest()) return;
  const engine::Input& input = engine::World::Current().input();
  if (input.LetterKeyDown('k')) StartFadeOut();
  if (input.LetterKeyDown('l')) StartFadeIn();
}

void QOR_ScreenTransition::StartFadeOut() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  StartCoroutine(Run(0, 1));
}

void QOR_ScreenTransition::StartFadeIn() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  StartCoroutine(Run(1, 0));
}

engine::Routine QOR_ScreenTransition::Run(float from, float to) {
  float elapsed = 0;
  co_await engine::WaitForNextFrame();
  for (;;) {
    elapsed += engine::Time::deltaTime();
    const float a = engine::Evaluate(aniCurve, period > 0 ? elapsed / period : 1.0f);
    intensive = engine::Lerp(from, to, a);
    fade_ = intensive;
    // Ends on the curve's value, unlike FadeRoutine, so aniCurve has to reach 1. A period of 0 or
    // less evaluates the curve at 1 straight away.
    if (a >= 1) co_return;
    co_await engine::WaitForNextFrame();
  }
}
