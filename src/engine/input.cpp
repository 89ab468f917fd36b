/*
 * Folds a frame's events into flags, sums and bit masks that the game reads until EndFrame clears
 * them. Held state, position, composition and the quit request outlive the frame.
 */
#include "engine/input.h"

namespace engine {

void Input::Feed(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    // A press and release within one frame leave both down_ and up_ set with held_ false, so a
    // quick tap is not lost.
    case T::PointerDown: down_ = held_ = true; position_ = e.position; break;
    case T::PointerUp: up_ = true; held_ = false; position_ = e.position; break;
    case T::PointerMove: position_ = e.position; break;
    case T::Wheel: wheel_ += e.wheel; break;
    case T::BackKey: back_ = true; break;
    // Committed text replaces the pending composition, which would otherwise still show beside it.
    case T::TextInput: typed_ += e.text; composition_.clear(); break;
    case T::TextEditing: composition_ = e.text; break;
    case T::Quit: quit_ = true; break;
    case T::FileDrop: dropped_.push_back(e.text); break;
    case T::ScreenshotKey: screenshot_ = true; break;
    case T::LetterKey:
      // The range check keeps the shift within 0 to 25; 'c' sets bit 2.
      if (e.letter >= 'a' && e.letter <= 'z') letters_ |= 1u << (e.letter - 'a');
      break;
    case T::DirectionKey:
      if (e.direction != InputEvent::Direction::None) directions_ |= 1u << static_cast<unsigned>(e.direction);
      break;
    case T::TabKey: (e.shift ? shiftTab_ : tab_) = true; break;
    case T::EnterKey: enter_ = true; break;
    case T::SpaceKey: space_ = true; break;
    default: break;
  }
}

void Input::EndFrame() {
  down_ = up_ = back_ = screenshot_ = false;
  tab_ = shiftTab_ = enter_ = space_ = false;
  dropped_.clear();
  letters_ = 0;
  directions_ = 0;
  wheel_ = 0;
  typed_.clear();
}

bool Input::LetterKeyDown(char letter) const {
  // Feed stores lower-case letters only, so the query is folded to match.
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  return letter >= 'a' && letter <= 'z' && (letters_ & (1u << (letter - 'a')));
}

bool Input::DirectionKeyDown(InputEvent::Direction d) const {
  return d != InputEvent::Direction::None && (directions_ & (1u << static_cast<unsigned>(d)));
}

}  // namespace engine
