// The camera controller: holds the main camera of the board and gives it two effects.
//
// - Zoom pulse: the view widens (or narrows) to `defaultZoom` x a factor by critically damped
//   smoothing, holds, and smooths back. The board runs it when a connecting line runs through
//   the ring, whose cells sit just outside the default view.
// - Shake: the camera jitters around where it stands, with a decaying strength, and ends
//   exactly where it began. The board runs it when two tiles that are no pair are touched.
//
// Fitting: the game manager hands over the board's centre and size (FitBoard); the controller
// then keeps the whole board inside the free part of the window (`freeArea`, the window less
// the heads-up bar and the banner) at every window size and shape: the rest zoom follows the
// free area, and `camMainHolder` is placed so the board sits in the middle of it. A window
// that changes size is fitted again on the next frame.
//
// The shake moves the camera itself (its local position under the holder), so it never fights
// the fitting. Each effect restarts when asked again; both run in game time.
#pragma once
#include <functional>
#include <optional>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/world2d/camera.h"

class CameraController : public QOR::MonoSingletone<CameraController> {
 public:
  engine::GameObject* camMainHolder = nullptr;  // the camera's parent; when unset, the camera's parent (or own object)
  engine::Camera* camMain = nullptr;            // when unset, the first camera below this object, else Camera::main()
  float defaultZoom = 8;                        // the camera's orthographic half-height at rest
  float intensityVel2 = 0;                      // shake: smoothing velocity of the strength
  engine::Vec3 shakeVel2;                       // shake: smoothing velocity of the position

  // The free part of the window in window pixels (origin top left); unset or empty: the
  // whole window.
  std::function<engine::Rect()> freeArea;
  static constexpr float kFitMargin = 0.3f;  // world units kept free around the board

  float DefaultZoom() const { return defaultZoom; }
  // Keeps the board (world centre and size) whole in the free area from now on.
  void FitBoard(engine::Vec3 centre, engine::Vec2 size);
  // The rest zoom and camera centre that show `board` (centre and size, world units) whole and
  // centred in `free` of a `window`-sized picture. Pure, for the controller and its tests.
  struct Fit {
    float orthographicSize;
    engine::Vec2 cameraCentre;
  };
  static Fit FitFor(engine::Vec2 boardCentre, engine::Vec2 boardSize, engine::Vec2 window, engine::Rect free);
  // Stores the rest zoom and puts the camera at it at once.
  void SetDefaultZoom(float zoom);

  // Zoom pulse: to defaultZoom x zoomDeltaMultiple with smoothing time zoomSpeed s, hold
  // `duration` s, then back to defaultZoom. A running pulse is stopped first.
  void Zoom(float zoomDeltaMultiple, float zoomSpeed, float duration);
  bool IsZooming() const { return zoomRoutine_.IsRunning(); }
  // Shake for `duration` s around the current position, starting at strength `intensity`
  // (world units). A running shake is stopped first and its camera put back.
  void ShakeCameraStyle2(float intensity, float duration);
  bool IsShaking() const { return shakeRoutine_.IsRunning(); }
  void Clear() {}  // nothing to reset: called by the game manager at start-up

  void Awake() override;
  void LateUpdate() override;      // fits the board again when the window or free area changed
  static void Describe(engine::TypeInfo<CameraController>& t);

 private:
  engine::Camera* Cam();
  engine::Routine ZoomCor(float zoomDeltaMultiple, float zoomSpeed, float duration);
  engine::Routine ShakeCor(float intensity, float duration);

  engine::RoutineHandle zoomRoutine_, shakeRoutine_;
  float zoomVel_ = 0;
  engine::Vec3 shakeOrigin_;   // where the running shake began
  void Refit();
  struct Board {
    engine::Vec3 centre;
    engine::Vec2 size;
  };
  std::optional<Board> board_;  // the board being fitted
  engine::Vec2 fittedWindow_;   // the window and free area of the last fit
  engine::Rect fittedFree_;
};
