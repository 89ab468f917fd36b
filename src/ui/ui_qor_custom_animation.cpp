/*
 * Plays a panel's opening and closing as one coroutine run in either direction, blending pivot and
 * scale together. Awake records the open pose, which serves as the goal of opening and the start
 * of closing.
 */
#include "ui/ui_qor_custom_animation.h"

#include "engine/world.h"

void UI_QorCustomAnimation::Describe(engine::TypeInfo<UI_QorCustomAnimation>& t) {
  t.Ref("rt", &UI_QorCustomAnimation::rt).Field("aniDuration", &UI_QorCustomAnimation::aniDuration);
}

// Has to run before the first animation, which overwrites the pivot and scale read here.
void UI_QorCustomAnimation::Awake() {
  if (!rt) return;
  originPivot = rt->pivot;
  originSizeDelta = rt->sizeDelta;
  originLocalScale = rt->gameObject()->transform.localScale;
}

void UI_QorCustomAnimation::Open(E_UICanvasOpenAnimationType, std::function<void()> callback) {
  if (!rt || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(Animate(true, std::move(callback)));
}

void UI_QorCustomAnimation::Close(E_UICanvasOpenAnimationType, std::function<void()> callback) {
  if (!rt || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(Animate(false, std::move(callback)));
}

engine::Routine UI_QorCustomAnimation::Animate(bool opening, std::function<void()> callback) {
  const engine::Vec3 zero{0, 0, 0};
  float elapsed = 0;
  while (elapsed < aniDuration) {
    elapsed += engine::Time::unscaledDeltaTime();
    const float t = engine::Clamp01(aniDuration > 0 ? elapsed / aniDuration : 1.0f);
    const float k = opening ? t : 1 - t;   // 0 = folded into the corner, 1 = open
    // Opening for 0.15 s, at 0.06 s k is 0.4: a centre pivot has come from (1, 0) to (0.8, 0.2),
    // at 0.4 of full scale.
    rt->pivot = ltAniOrginalPivot + (originPivot - ltAniOrginalPivot) * k;
    rt->gameObject()->transform.localScale = zero + (originLocalScale - zero) * k;
    co_await engine::WaitForNextFrame();
  }
  // Reached a frame after the clamped final pose was set.
  if (callback) callback();
}
