// The event system: routes the pointer to UI controls and answers "is the pointer over UI".
//
// One EventSystem component in the scene does the routing, in its Update, from the world's
// input (window pixels). It lays the canvases out, finds the topmost graphic under the
// pointer (canvas.h: RaycastUi) and walks up from it to the first component that handles
// each kind of event:
//   down     the press handler under the pointer gets OnPointerDown and becomes selected
//            (the previous selection gets OnDeselect); the drag handler gets
//            OnInitializeDrag
//   move     past kDragThreshold pixels while held: the drag handler gets OnBeginDrag, then
//            OnDrag on every move; a press handler that is not also the drag handler gets
//            OnPointerUp at once and no click
//   up       the press handler gets OnPointerUp, and OnPointerClick when the pointer is
//            released over it; the drag handler gets OnEndDrag
//   wheel    the scroll handler under the pointer gets OnScroll
// Without an EventSystem nothing on a canvas reacts to the pointer.
#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace engine {

// What a handler is told; positions are window pixels.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;   // where the pointer went down
  Vec2 delta;           // movement since the last event of this press
  float wheel = 0;      // OnScroll: lines, positive = away from the user
};

// Mixed into a component that reacts to the pointer; say which kinds it handles.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnInitializeDrag(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

class EventSystem : public Component {
 public:
  static EventSystem* current;          // the enabled event system, or null
  static constexpr float kDragThreshold = 10;  // pixels

  // True when the pointer is over a graphic that takes pointer hits.
  bool IsPointerOverGameObject() const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj);   // OnDeselect / OnSelect as it changes

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Target {
    Weak<Component> component;
    PointerHandler* handler = nullptr;
    PointerHandler* get() const { return component ? handler : nullptr; }
  };
  enum class Kind { Press, Drag, Scroll };
  static Target Find(GameObject* from, Kind kind);
  void Down(const std::vector<UiNode>& nodes, Vec2 at);
  void Move(Vec2 at);
  void Up(const std::vector<UiNode>& nodes, Vec2 at);

  Target press_, drag_;
  Weak<GameObject> selected_;
  bool down_ = false, dragging_ = false, eligibleForClick_ = false;
  Vec2 pressPosition_, lastPosition_;
};

}  // namespace engine
