// The board's keyboard cursor: during a round the arrow keys (and a gamepad's d-pad) move an
// outline over the board's cells, and Enter or Space touches the tile under it through the
// board's own touch (Molbane::Touch), so a key touch is a pointer touch in every way:
// selection, pair removal with its line, speech, the wrong-pair flash.
//
// The cursor shows from the first arrow, Enter or Space of a round (that first key only shows
// it) and hides when the pointer is pressed; a pointer player never sees it. An arrow moves it
// to the nearest remaining tile in that direction (on screen), over empty cells; with none
// there it stays (it does not wrap). The outline is amber with a dark edge, drawn just outside
// the tile over every tile visual: 11.9:1 against the board's background, 9:1 against a tile.
//
// It takes keys only while `keysAllowed` says so (the play screen fills it in: the round runs
// and no window is over the board) and leaves Enter and Space to a focused button
// (engine/ui/keyboard_focus.h); an arrow takes the focus back to the board. H asks for a hint
// through `hintKey` (the play screen presses its hint button, costs and all).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/math.h"
#include "engine/input.h"
#include "engine/object.h"

class Molbane;

class BoardCursor : public engine::Component {
 public:
  // True while the board may take keys; unset: always.
  static inline std::function<bool()> keysAllowed;
  // Called when H goes down while the board takes keys; unset: H does nothing.
  static inline std::function<void()> hintKey;

  engine::Vec3Int cell;                           // the cell under the cursor
  bool IsShown() const { return shown_; }         // shown on the board (keys were used this round)
  bool IsDrawn() const;                           // the outline is on screen now

  void Awake() override;
  void Update() override;

  // Where the cursor goes from `from` for an arrow: the nearest tile still in play in that
  // direction on screen (a tile in the same row or column first); none when nothing lies there.
  static std::optional<engine::Vec3Int> NextCell(const Molbane& board, engine::Vec3Int from, engine::InputEvent::Direction d);
  // Where the cursor first shows: the selected tile, else the tile still under the cursor,
  // else the first tile in reading order (top left on screen); none on an empty board.
  static std::optional<engine::Vec3Int> StartCell(const Molbane& board, engine::Vec3Int previous);

 private:
  void ShowAt(engine::Vec3Int c);
  void Draw(bool on);
  Molbane* board_ = nullptr;
  engine::GameObject* outline_ = nullptr;
  bool shown_ = false;
  int32_t builtSeed_ = 0;  // the seed of the board the cursor was last on
};
