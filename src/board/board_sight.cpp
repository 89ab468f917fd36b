/*
 * A pause is read from a time scale of zero, and the board is rescaled only when its x scale
 * disagrees, so steady frames write nothing.
 */
#include "board/board_sight.h"

#include "board/molbane.h"
#include "engine/world.h"

namespace BoardSight {

void Set(Molbane& board, bool inSight) {
  const float s = inSight ? 1.0f : 0.0f;
  board.gameObject()->transform.localScale = {s, s, s};
}

bool InSight(const Molbane& board) { return board.gameObject()->transform.localScale.x != 0; }

void FollowPause(Molbane& board) {
  const bool paused = engine::Time::timeScale() == 0;
  if (paused == InSight(board)) Set(board, !paused);
}

}  // namespace BoardSight
