/*
 * Converts points between world space, window pixels and viewport fractions for an orthographic
 * view, and tracks which camera is the main one. The conversions share the clamped screen size and
 * half height, which keeps their divisors above zero. A weak reference holds the main camera:
 * enabling and disabling update it, and the lookup searches the scene again when it no longer
 * yields an active camera.
 */
#include "engine/world2d/camera.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"

namespace engine {

Weak<Camera> Camera::main_;

namespace {
float ScreenW() { return static_cast<float>(std::max(1, Screen::width())); }
float ScreenH() { return static_cast<float>(std::max(1, Screen::height())); }
float HalfHeight(const Camera& c) { return std::max(c.orthographicSize, 1e-4f); }
}  // namespace

Camera* Camera::main() {
  if (Camera* c = main_.get(); c && c->isActiveAndEnabled()) return c;
  Camera* found = nullptr;
  VisitActiveObjects([&found](GameObject& obj) {
    // The visit cannot stop early, so the !found test is what keeps the first match in scene
    // order.
    if (Camera* c = obj.GetComponent<Camera>(); c && !found && c->enabled()) found = c;
  });
  main_ = found;
  return found;
}

void Camera::OnEnable() {
  // A live main camera keeps its place when another one is enabled.
  if (!main_.get()) main_ = this;
}

void Camera::OnDisable() {
  if (main_.get() == this) main_ = nullptr;
}

float Camera::PixelsPerUnit() const { return ScreenH() / (2 * HalfHeight(*this)); }

float Camera::HalfWidth() const { return HalfHeight(*this) * ScreenW() / ScreenH(); }

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  const Vec3 eye = transform().Position();
  const float ppu = PixelsPerUnit();
  // With a height of 1000 and orthographicSize 5 there are 100 pixels per unit, so screen y 0
  // lands 500 / 100 = 5 units above the eye.
  return {eye.x + (s.x - ScreenW() / 2) / ppu, eye.y + (ScreenH() / 2 - s.y) / ppu, eye.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  const Vec3 eye = transform().Position();
  const float ppu = PixelsPerUnit();
  return {ScreenW() / 2 + (w.x - eye.x) * ppu, ScreenH() / 2 - (w.y - eye.y) * ppu, w.z - eye.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Vec3 eye = transform().Position();
  return {eye.x + (v.x - 0.5f) * 2 * HalfWidth(), eye.y + (v.y - 0.5f) * 2 * HalfHeight(*this), eye.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  const Vec3 eye = transform().Position();
  return {0.5f + (w.x - eye.x) / (2 * HalfWidth()), 0.5f + (w.y - eye.y) / (2 * HalfHeight(*this)), w.z - eye.z};
}

void Camera::Describe(TypeInfo<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
