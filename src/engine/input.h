// Input as the game reads it: one pointer (mouse or touch), the back key, typed text, the
// letter keys (for debug keys), the arrow keys and a gamepad's d-pad, the screenshot key and files dropped on the window,
// and the keys of keyboard play: Tab (with or without Shift) moves the focus over buttons,
// Enter and Space press what has the focus (the board's cursor during a round).
// A backend feeds events between frames; the world makes the "this frame" flags from them
// and clears them after the frame. Positions are window pixels, origin top left, y down.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// What a backend hands over for one frame.
struct InputEvent {
  enum class Type {
    PointerDown, PointerUp, PointerMove, Wheel, BackKey, TextInput, TextEditing, Quit,
    FocusLost, FocusGained, Resized, LetterKey,
    FileDrop,       // text: the path of a file dropped on the window
    ScreenshotKey,  // the key that asks for a screenshot (F12, Print Screen)
    DirectionKey,   // an arrow key or a gamepad's d-pad button went down
    TabKey,         // Tab went down; `shift` when Shift was held
    EnterKey,       // Enter, the keypad's Enter or a gamepad's A button went down
    SpaceKey,       // the space bar went down (not while a text field takes typing)
  };
  enum class Direction { None, Up, Down, Left, Right };
  Type type = Type::PointerMove;
  Vec2 position;          // pointer events; Resized: new size in pixels
  float wheel = 0;        // Wheel: lines, positive = away from the user (scroll up)
  std::string text;       // TextInput: committed UTF-8; TextEditing: IME composition so far
  char letter = 0;        // LetterKey: the key's letter, 'a' to 'z'
  Direction direction = Direction::None;  // DirectionKey
  bool shift = false;     // TabKey: Shift was held (backwards)
};

class Input {
 public:
  // Backend side.
  void Feed(const InputEvent& e);
  void EndFrame();  // clears the per-frame flags and text

  // Game side.
  bool PointerDown() const { return down_; }          // went down during this frame
  bool PointerUp() const { return up_; }              // went up during this frame
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return position_; }
  bool BackKeyDown() const { return back_; }
  float Wheel() const { return wheel_; }
  const std::string& TypedText() const { return typed_; }       // committed this frame
  const std::string& Composition() const { return composition_; }  // IME text being composed
  bool QuitRequested() const { return quit_; }
  bool LetterKeyDown(char letter) const;  // 'a' to 'z' (either case) went down this frame
  bool ScreenshotKeyDown() const { return screenshot_; }
  bool DirectionKeyDown(InputEvent::Direction d) const;  // an arrow key or d-pad button went down this frame
  const std::vector<std::string>& DroppedFiles() const { return dropped_; }  // this frame, in order
  bool TabKeyDown() const { return tab_; }            // Tab without Shift went down this frame
  bool ShiftTabKeyDown() const { return shiftTab_; }  // Shift+Tab went down this frame
  bool EnterKeyDown() const { return enter_; }
  bool SpaceKeyDown() const { return space_; }
  // Any key of keyboard play (Tab, Enter, Space, an arrow or d-pad button) went down this frame.
  bool AnyPlayKeyDown() const { return tab_ || shiftTab_ || enter_ || space_ || directions_ != 0; }

 private:
  bool down_ = false, up_ = false, held_ = false, back_ = false, quit_ = false, screenshot_ = false;
  bool tab_ = false, shiftTab_ = false, enter_ = false, space_ = false;
  unsigned letters_ = 0;  // bit n: letter 'a' + n
  unsigned directions_ = 0;  // bit n: Direction n
  Vec2 position_;
  float wheel_ = 0;
  std::string typed_, composition_;
  std::vector<std::string> dropped_;
};

}  // namespace engine
