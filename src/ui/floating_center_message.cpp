/*
 * Shows one banner per call: Msg switches the object on, fills the label, plays the sound and
 * books the destruction, then hands over to the Banner coroutine. Banner measures the panel,
 * unfolds it, waits and fades it, stepping once per frame on unscaled time. Destruction is booked
 * by Msg and not by Banner, so it does not depend on the animation running to its end.
 */
#include "ui/floating_center_message.h"

#include "core/sm.h"
#include "engine/log.h"
#include "engine/world.h"

void FloatingCenterMessage::Describe(engine::TypeInfo<FloatingCenterMessage>& t) {
  t.Ref("Rt_Self", &FloatingCenterMessage::Rt_Self)
      .Ref("CanvasGroup", &FloatingCenterMessage::CanvasGroup)
      .Ref("Image_Background", &FloatingCenterMessage::Image_Background)
      .Ref("Text_Message", &FloatingCenterMessage::Text_Message)
      .Field("scrollTime", &FloatingCenterMessage::scrollTime);
}

void FloatingCenterMessage::Msg(const std::string& message, float lifeTime) {
  // A copy of a hidden sample starts hidden: the banner shows itself.
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (Rt_Self) Rt_Self->gameObject()->SetActive(true);
  if (Text_Message) Text_Message->text = message;
  if (SM* sm = SM::inst()) sm->PlaySfx(sm->ac_CenterMsg);
  // Booked ahead of the hierarchy check, so a copy under a hidden parent is removed too. With
  // scrollTime 0.1 and lifeTime 1 the delay is 1.25 s, while unfolding, waiting and fading take
  // about 1.2 s.
  engine::GameObject::Destroy(gameObject(), scrollTime * 2.5f + lifeTime);
  if (!gameObject()->activeInHierarchy()) {
    engine::Log::Warningf(gameObject()->Path(), ": a centre message under a hidden parent is not shown");
    return;
  }
  StartCoroutine(Banner(lifeTime));
}

engine::Routine FloatingCenterMessage::Banner(float lifeTime) {
  // Read before the first resize, because every later height is a fraction of this one.
  if (Rt_Self) originalSizeDelta = Rt_Self->sizeDelta;
  const float width = originalSizeDelta.x, height = originalSizeDelta.y;
  auto setAlpha = [this](float a) {
    if (CanvasGroup) CanvasGroup->alpha = a;
  };
  float elapsed = 0;
  for (;;) {
    elapsed += engine::Time::unscaledDeltaTime();
    // The unclamped t ends the loop and the clamped k drives the panel, so the last step lands on
    // exactly full size. A scrollTime of 0 unfolds within the first step.
    const float t = scrollTime > 0 ? elapsed / scrollTime : 1.0f;
    const float k = engine::Clamp01(t);
    if (Rt_Self) {
      Rt_Self->sizeDelta = {width, height * k};
      Rt_Self->gameObject()->transform.localScale.y = k;
    }
    setAlpha(k);
    if (t >= 1) break;
    co_await engine::WaitForNextFrame();
  }
  co_await engine::WaitForSecondsRealtime(lifeTime);
  elapsed = 0;
  for (;;) {
    elapsed += engine::Time::unscaledDeltaTime();
    const float alpha = scrollTime > 0 ? 1 - elapsed / scrollTime : 0.0f;
    setAlpha(std::max(alpha, 0.0f));
    if (alpha <= 0) co_return;
    co_await engine::WaitForNextFrame();
  }
}
