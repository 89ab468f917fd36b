// Small components that layouts attach to UI objects: fit to tall screens, show the version,
// reset a scale, count frames per second, and snap a horizontal list to its nearest item
// with the items near the centre enlarged. Game code does not call them, except the game
// manager, which switches the frame counter's object on in frame-test mode.
#pragma once
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

// Screens at least 1.8 times as tall as wide are "tall".
float ScreenAspectRatio();

// At creation: anchored y = -900 on a tall screen, else -720.
class QorAutoBottomPos : public engine::Component {
 public:
  void Awake() override;
};

// At creation: anchored y = -160 on a tall screen; else -60 with _ForceUnder18, else unchanged.
class QorAutoTopPos : public engine::Component {
 public:
  bool _ForceUnder18 = false;
  void Awake() override;
  static void Describe(engine::TypeInfo<QorAutoTopPos>& t);
};

// At creation: "Glimmer Fen, Ver <version>" (the "app.version" setting) in its label.
class QorAutoVersion : public engine::Component {
 public:
  engine::Text* Text_Version = nullptr;   // the label on the same object when empty
  void Awake() override;
  static std::string VersionText();
};

// Remembers the scale it was laid out with and can go back to it.
class ScaleCustomaize : public engine::Component {
 public:
  engine::Vec3 InitScaleValue{1.3f, 1.55f, 1.2f};   // replaced by the scale at creation
  void Awake() override;
  void InitScale(engine::Vec3 newScale);            // back to InitScaleValue; the argument is unused
};

// Frames per second over `interval` s of game time, shown in the "TextFrameCount" child;
// the back key restarts the count. One instance.
class QorFrameCounter : public engine::Component {
 public:
  static QorFrameCounter* inst() { return inst_; }
  engine::Text* textFrame = nullptr;
  engine::Text* textMsg = nullptr;
  bool bMobileAutoDisable = false;   // switch itself off on phones
  bool bAutoStart = true;
  float interval = 0.5f;

  void SetMsg(const std::string& msg);
  void AddMsg(const std::string& msg);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Describe(engine::TypeInfo<QorFrameCounter>& t);

 private:
  engine::Routine Count(float seconds);
  static inline QorFrameCounter* inst_ = nullptr;
  engine::RoutineHandle counter_;
};

// Lays its shown children out side by side, centred, `spacing` units apart (a pop-up's
// button row: whichever buttons a request shows stay centred).
class QorCenterRow : public engine::Component {
 public:
  float spacing = 40;
  void LateUpdate() override;
  void Arrange();
  static void Describe(engine::TypeInfo<QorCenterRow>& t);
};

// On the content of a horizontal scroll view: once the list is not dragged or flung fast
// (over 1000 units/s), it glides to the item nearest its snap position; items shrink with
// their distance from it (down to half size).
class SnapScrolling : public engine::Component {
 public:
  engine::ScrollRect* sr = nullptr;
  engine::RectTransform* contentRect = nullptr;
  std::vector<engine::RectTransform*> itemsRect;
  std::vector<engine::Vec2> itemsInitLocalPos;   // content position that brings item i to item 0's place
  std::vector<engine::Vec3> itemsScale;
  float snapSpeed = 10;
  float expandSpeed = 10;
  engine::Vec2 contentVector;
  int nearestIndex = 0;
  bool IsStarted = false;
  bool IsScrolling() const { return isScrolling_; }

  // Drag begins (true) / ends (false); followed from the scroll view's drag state here.
  void SetScrolling(bool value);

  void Start() override;
  void Update() override;
  static void Describe(engine::TypeInfo<SnapScrolling>& t);
  static float SmoothStep(float a, float b, float t);   // a + (b - a) x eased clamp(t)

 private:
  engine::Routine Init();
  bool isScrolling_ = false;
  bool wasDragging_ = false;
};
