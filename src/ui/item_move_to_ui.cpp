/*
 * Flies an object to its target in unscaled time. Both MoveStart overloads store the callback and
 * draw a speed through Begin, set startPos and endPos, and start Flight if the object is active in
 * the hierarchy. Flight waits out the delay, then moves startPos a step closer each frame and
 * copies it to the transform until both points are equal.
 */
#include "ui/item_move_to_ui.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "engine/world2d/camera.h"

using engine::Vec3;

namespace {
// One step from `from` towards `to`, at most `maxStep` long, landing exactly on `to`.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  const Vec3 d = to - from;
  const float len = d.Length();
  // Returning `to` itself lets Flight compare positions with ==. At speed 16 a 0.02 s frame allows
  // 0.32 units, so a remaining 0.3 lands at once. The zero test keeps the division below from
  // seeing a length of 0.
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}
}  // namespace

void ItemMoveToUI::Describe(engine::TypeInfo<ItemMoveToUI>& t) { t.Field("moveSpeed", &ItemMoveToUI::moveSpeed); }

void ItemMoveToUI::Begin(std::function<void()> ac) {
  endCallback = std::move(ac);
  // The default 16 becomes a speed between 16 and 28, so objects started together spread out.
  moveSpeed = engine::Random::Range(moveSpeed, moveSpeed * 1.75f);
}

void ItemMoveToUI::MoveStart(engine::GameObject* targetUIObject, std::function<void()> ac, float delay) {
  Begin(std::move(ac));
  startPos = transform().Position();
  startPos.z = -1;
  transform().SetPosition(startPos);
  // The fallback when the target or camera is missing: start equals end, so Flight arrives on its
  // first step and still runs the callback.
  endPos = startPos;
  auto* rt = targetUIObject ? targetUIObject->GetComponent<engine::RectTransform>() : nullptr;
  engine::Camera* cam = engine::Camera::main();
  if (!rt || !cam) {
    engine::Log::Warningf(gameObject()->Path(), ": ItemMoveToUI needs a UI target and a main camera; it lands where it is");
  } else {
    // The UI is drawn in window pixels, so the element's screen point is its viewport point.
    const engine::Vec2 screen = rt->ScreenPosition();
    const Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    endPos = {world.x, world.y, -1};
  }
  if (gameObject()->activeInHierarchy()) StartCoroutine(Flight(delay));
}

void ItemMoveToUI::MoveStart(Vec3 end, std::function<void()> ac, float delay) {
  Begin(std::move(ac));
  startPos = transform().Position();
  endPos = end;
  if (gameObject()->activeInHierarchy()) StartCoroutine(Flight(delay));
}

engine::Routine ItemMoveToUI::Flight(float delay) {
  if (delay > 0) co_await engine::WaitForSecondsRealtime(delay);
  for (;;) {
    startPos = MoveTowards(startPos, endPos, moveSpeed * engine::Time::unscaledDeltaTime());
    transform().SetPosition(startPos);
    if (startPos == endPos) {
      // Called before Destroy, so the callback runs while this object still exists.
      if (endCallback) endCallback();
      engine::GameObject::Destroy(gameObject());
      co_return;
    }
    co_await engine::WaitForNextFrame();
  }
}
