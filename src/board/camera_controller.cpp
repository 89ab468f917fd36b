/*
 * Keeps the board framed in the free part of the window and plays timed zooms and shakes on top.
 * FitBoard stores the board's place and size, and LateUpdate fits again whenever the window or the
 * free area changes. Fits and zooms meet in defaultZoom, the size a zoom returns to, while shakes
 * displace the camera's local position. Zooms and shakes each run as one coroutine, and a new one
 * replaces the one still running.
 */
#include "board/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "engine/registry.h"
#include "engine/world.h"

using engine::Vec3;

void CameraController::Awake() {
  MonoSingletone::Awake();
  if (!IsFirst) return;
  if (!camMain) camMain = gameObject()->GetComponentInChildren<engine::Camera>(true);
  if (!camMain) camMain = engine::Camera::main();
  if (!camMainHolder && camMain) {
    engine::GameObject* camObj = camMain->gameObject();
    // With a parent, fits move the parent and shakes move the camera within it, so neither
    // overwrites the other.
    camMainHolder = camObj->parent() ? camObj->parent() : camObj;
  }
  if (!camMain) engine::Log::Warning("CameraController: no camera; zoom and shake do nothing");
}

engine::Camera* CameraController::Cam() {
  if (!camMain) camMain = engine::Camera::main();
  return camMain;
}

// Holds until the next Refit, which replaces defaultZoom with the fitted size.
void CameraController::SetDefaultZoom(float zoom) {
  defaultZoom = zoom;
  if (Cam()) camMain->orthographicSize = zoom;
}

CameraController::Fit CameraController::FitFor(engine::Vec2 boardCentre, engine::Vec2 boardSize, engine::Vec2 window,
                                               engine::Rect free) {
  if (free.w <= 0 || free.h <= 0) free = {0, 0, window.x, window.y};
  const float needW = std::max(boardSize.x + 2 * kFitMargin, 1e-3f);
  const float needH = std::max(boardSize.y + 2 * kFitMargin, 1e-3f);
  // The tighter axis decides. A board needing 8 x 10 units in a free area of 1000 x 1600 pixels
  // gets min(125, 160) = 125 pixels per unit.
  const float pixelsPerUnit = std::max(std::min(free.w / needW, free.h / needH), 1e-3f);
  // The free area's centre, in pixels from the window's centre (y down), becomes world units:
  // the camera moves the other way so the board lands there.
  const float dx = free.x + free.w / 2 - window.x / 2;
  const float dy = free.y + free.h / 2 - window.y / 2;
  // The orthographic size is half the window's height in units: 2000 / (2 * 125) = 8. A free area
  // centred 200 pixels low raises the camera by 1.6 units.
  return {window.y / (2 * pixelsPerUnit), {boardCentre.x - dx / pixelsPerUnit, boardCentre.y + dy / pixelsPerUnit}};
}

void CameraController::FitBoard(engine::Vec3 centre, engine::Vec2 size) {
  board_ = Board{centre, size};
  // If Refit gives up below because the window has no size yet, LateUpdate fits the board once it
  // has one.
  fittedWindow_ = {};
  Refit();
}

void CameraController::LateUpdate() {
  if (!board_) return;
  const engine::Vec2 window{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const engine::Rect free = freeArea ? freeArea() : engine::Rect{};
  if (window == fittedWindow_ && free == fittedFree_) return;
  Refit();
}

void CameraController::Refit() {
  if (!board_ || !camMainHolder) return;
  const engine::Vec2 window{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  if (window.x <= 0 || window.y <= 0) return;
  const engine::Rect free = freeArea ? freeArea() : engine::Rect{};
  fittedWindow_ = window;
  fittedFree_ = free;
  const Fit fit = FitFor(board_->centre.xy(), board_->size, window, free);
  camMainHolder->transform.SetPosition({fit.cameraCentre.x, fit.cameraCentre.y, board_->centre.z - 10});
  defaultZoom = fit.orthographicSize;
  // A running zoom keeps control of the size; its way back reads defaultZoom every frame, so it
  // ends on the new fit.
  if (Cam() && !zoomRoutine_.IsRunning()) camMain->orthographicSize = defaultZoom;
}


void CameraController::Zoom(float zoomDeltaMultiple, float zoomSpeed, float duration) {
  zoomRoutine_.Stop();
  if (!Cam()) return;
  zoomRoutine_ = StartCoroutine(ZoomCor(zoomDeltaMultiple, zoomSpeed, duration));
}

engine::Routine CameraController::ZoomCor(float zoomDeltaMultiple, float zoomSpeed, float duration) {
  const float wide = defaultZoom * zoomDeltaMultiple;
  // The damping closes in on its target gradually, so a small tolerance ends the loop.
  while (camMain && std::fabs(camMain->orthographicSize - wide) > 0.001f) {
    camMain->orthographicSize = engine::SmoothDamp(camMain->orthographicSize, wide, zoomVel_, zoomSpeed, engine::Time::deltaTime());
    co_await engine::WaitForNextFrame();
  }
  for (float held = 0; held < duration;) {
    co_await engine::WaitForNextFrame();
    held += engine::Time::deltaTime();
  }
  // The way back starts from rest, without speed left over from the way out.
  zoomVel_ = 0;
  while (camMain && std::fabs(camMain->orthographicSize - defaultZoom) > 0.001f) {
    camMain->orthographicSize =
        engine::SmoothDamp(camMain->orthographicSize, defaultZoom, zoomVel_, zoomSpeed, engine::Time::deltaTime());
    co_await engine::WaitForNextFrame();
  }
  if (camMain) camMain->orthographicSize = defaultZoom;
}

void CameraController::ShakeCameraStyle2(float intensity, float duration) {
  if (shakeRoutine_.IsRunning()) {
    shakeRoutine_.Stop();
    if (camMain) camMain->transform().localPosition = shakeOrigin_;  // a cut-off shake leaves no offset
  }
  if (!Cam()) return;
  shakeRoutine_ = StartCoroutine(ShakeCor(intensity, duration));
}

namespace {
// Draws points in a cube until one falls inside the sphere, about two tries on average, which
// spreads them evenly through its volume.
Vec3 InsideUnitSphere() {
  for (;;) {
    const Vec3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                 engine::Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}
}  // namespace

engine::Routine CameraController::ShakeCor(float intensity, float duration) {
  engine::Transform& t = camMain->transform();
  // The rest position is read afresh for each shake, so ShakeCameraStyle2 must put a cut-off shake
  // back before starting this one.
  shakeOrigin_ = t.localPosition;
  shakeVel2 = {};
  intensityVel2 = 0;
  for (float elapsed = 0; elapsed < duration && camMain;) {
    const float dt = engine::Time::deltaTime();
    const Vec3 target = shakeOrigin_ + InsideUnitSphere() * intensity;
    t.localPosition = engine::SmoothDamp(t.localPosition, target, shakeVel2, 0.05f, dt);
    // The reach of the random targets shrinks as well, so the shake fades instead of stopping at
    // full strength.
    intensity = engine::SmoothDamp(intensity, 0, intensityVel2, 0.7f, dt);
    elapsed += dt;
    co_await engine::WaitForNextFrame();
  }
  if (camMain) t.localPosition = shakeOrigin_;
}

void CameraController::Describe(engine::TypeInfo<CameraController>& t) {
  t.Field("defaultZoom", &CameraController::defaultZoom);
}
