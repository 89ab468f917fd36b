// The camera controller: holds the main camera of the board and gives it two effects.
//
// - Zoom pulse: the view widens (or narrows) to `defaultZoom` x a factor by critically damped
//   smoothing, holds, and smooths back. The board runs it when a connecting line runs through
//   the ring, whose cells sit just outside the default view.
// - Shake: the camera jitters around where it stands, with a decaying strength, and ends
//   exactly where it began. The board runs it when two tiles that are no pair are touched.
//
// The game manager places `camMainHolder` over the board and sets the default zoom; the shake
// moves the camera itself (its local position under the holder), so the two never fight.
// Each effect restarts when asked again; both run in game time.
#pragma once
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

  float DefaultZoom() const { return defaultZoom; }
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
  static void Describe(engine::TypeInfo<CameraController>& t);

 private:
  engine::Camera* Cam();
  engine::Routine ZoomCor(float zoomDeltaMultiple, float zoomSpeed, float duration);
  engine::Routine ShakeCor(float intensity, float duration);

  engine::RoutineHandle zoomRoutine_, shakeRoutine_;
  float zoomVel_ = 0;
  engine::Vec3 shakeOrigin_;   // where the running shake began
};
