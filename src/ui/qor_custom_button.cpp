#include "ui/qor_custom_button.h"

#include "core/sm.h"
#include "engine/log.h"
#include "engine/world.h"

namespace QOR {

using engine::Vec3;

namespace {
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

void QorCustomButton::Describe(engine::TypeInfo<QorCustomButton>& t) {
  t.Field("m_ScaleFactor", &QorCustomButton::m_ScaleFactor).Field("m_TimeFactor", &QorCustomButton::m_TimeFactor);
}

void QorCustomButton::OnEnable() {
  if (!isStarted_ && !startRoutine_.IsRunning()) startRoutine_ = StartCoroutine(StartRoutine());
}

engine::Routine QorCustomButton::StartRoutine() {
  if (!m_BgRt) {
    if (engine::GameObject* bg = gameObject()->FindChild("Bg")) m_BgRt = bg->GetComponent<engine::RectTransform>();
    if (!m_BgRt) engine::Log::Warningf(gameObject()->Path(), ": QorCustomButton has no \"Bg\" image to scale");
  }
  co_await engine::WaitForNextFrame();
  isStarted_ = true;
  if (m_BgRt) m_InitSizeDelta = m_BgRt->gameObject()->transform.localScale;
  m_ScaleFactor = m_InitSizeDelta.Scale(m_ScaleFactor);
}

void QorCustomButton::SetBgScale(const Vec3& s) {
  if (m_BgRt) m_BgRt->gameObject()->transform.localScale = s;
}

void QorCustomButton::OnPointerDown(const engine::PointerEvent&) {
  if (SM* sm = SM::inst()) sm->PlaySfxRandomPitch(sm->ac_ButtonClick);
  isPointDown_ = true;
  if (OnPointDown) OnPointDown();
  // Before the rest scale is known there is nothing to blend from; feedback starts after.
  BlendTo(true);
}

void QorCustomButton::OnPointerUp(const engine::PointerEvent&) {
  isPointDown_ = false;
  if (OnPointUp) OnPointUp();
  BlendTo(false);
}

// One blend at a time: the newer one replaces the older, which would otherwise finish later
// and put its own goal back (a release blend that completes in a long frame left the button
// at its pressed size).
void QorCustomButton::BlendTo(bool pressed) {
  scaleRoutine_.Stop();
  if (isStarted_ && gameObject()->activeInHierarchy()) scaleRoutine_ = StartCoroutine(ScaleRoutine(pressed));
}

void QorCustomButton::OnPointerClick(const engine::PointerEvent&) {
  if (OnPointClick) OnPointClick();
}

// Blends between rest and pressed scale in real time.
engine::Routine QorCustomButton::ScaleRoutine(bool toPressed) {
  const Vec3 from = toPressed ? m_InitSizeDelta : m_ScaleFactor;
  const Vec3 to = toPressed ? m_ScaleFactor : m_InitSizeDelta;
  float elapsed = 0;
  for (;;) {
    elapsed += engine::Time::unscaledDeltaTime();
    const float t = m_TimeFactor > 0 ? elapsed / m_TimeFactor : 1.0f;
    SetBgScale(LerpVec(from, to, engine::Clamp01(t)));
    if (t >= 1) co_return;
    co_await engine::WaitForNextFrame();
  }
}

void QorCustomButton::OnDisable() {
  if (isStarted_) SetBgScale(m_InitSizeDelta);
  isPointDown_ = false;
}

}  // namespace QOR
