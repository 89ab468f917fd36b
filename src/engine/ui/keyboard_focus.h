// Keyboard focus over the UI's controls, so every screen can be used without a pointer.
//
// Tab moves the focus to the next control a pointer could press now, Shift+Tab to the one
// before (both wrap). Enter or Space presses the focused control exactly as a pointer click at
// its centre would (press, release, click: the same sound, feedback and action). A focused
// text field is selected, so it takes typing (Space and Enter are its own then, Tab moves on);
// a focused slider steps by a twentieth of its range with the left and right arrows.
//
// Which controls: every active press handler whose groups let input through and whose centre a
// pointer would hit (a control covered by a pop-up's backdrop is out of reach). They are
// grouped by window (the nearest object with a Canvas), the topmost window first, and each
// window's controls come in reading order: top to bottom, left to right within a row.
//
// The focus ring (a bright outline with a dark edge inside it) is drawn over the whole UI, and
// only after Tab was pressed: a pointer press hides it. The focus resets (no ring; the next
// Tab starts at the top) when the topmost window changes or the focused control leaves reach.
#pragma once
#include <vector>

#include "engine/draw_list.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace engine {

class World;

class KeyboardFocus {
 public:
  static KeyboardFocus& Main();  // the one focus of the program (the current world's UI)

  // One frame of keys: the event system calls it from its update.
  void Step();
  // The focused control (its object), or null when no ring shows.
  GameObject* Focused() const { return focus_.get(); }
  bool HasFocus() const { return Focused() != nullptr; }
  // True when Enter or Space went to a focused control in this frame (the board leaves it then).
  bool TookPressThisFrame() const;
  void Clear();                  // no focus, no ring
  void SetFocus(GameObject* control);  // also selects it in the event system (a field starts typing)

  // The controls Tab reaches now, in Tab order (see the header comment).
  static std::vector<GameObject*> Reachable(const std::vector<UiNode>& nodes);
  // Presses a control as a pointer click at its centre would; false when it takes no press.
  static bool Press(GameObject* control);
  // Draws the ring around the focused control (the UI pass calls it last).
  void DrawRing(const std::vector<UiNode>& nodes, DrawList& out) const;

 private:
  Weak<GameObject> focus_;
  Weak<GameObject> window_;      // the topmost window when the focus was set
  const World* tookWorld_ = nullptr;
  int64_t tookFrame_ = -1;
};

}  // namespace engine
