// Whether the word board is in sight. A paused round (game time standing still: the in-play
// options, the round's word list, help, a question over the board) keeps its tiles out of
// sight, so that a pause cannot be used to study the layout; they come back as they were when
// the clock runs again. The board goes out of sight by scaling its object to nothing: its
// tiles, lines and effects go together and keep their places and states.
#pragma once

class Molbane;

namespace BoardSight {

void Set(Molbane& board, bool inSight);
bool InSight(const Molbane& board);
// Once a frame (the board's own update): out of sight exactly while game time stands still.
void FollowPause(Molbane& board);

}  // namespace BoardSight
