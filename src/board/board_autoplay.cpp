/*
 * Plays the board by planning the pointer events for one pair, then feeding one event per call.
 * BetweenFrames drains steps_ through next_ and asks TouchOnePair for a new plan only once every
 * step is taken and the pause is over. Steps hold cells rather than screen points or tile
 * pointers, so each tile is looked up when its event is due.
 */
#include "board/board_autoplay.h"

using engine::InputEvent;

std::optional<BoardAutoplay::Touch> BoardAutoplay::TouchOnePair(Molbane& board) {
  if (!board.IsValid() || board.IsWating || board.IsDrawLine || !board.TouchCamera()) return std::nullopt;
  const Molbane::TilePair pair = board.FindOnePair();
  if (!pair.first || !pair.second || !pair.path) return std::nullopt;
  Touch t;
  t.word = pair.first->word;
  t.first = pair.first->coord;
  t.second = pair.second->coord;
  const auto cells = Molbane::PathToTile(*pair.path);
  t.pathCells = cells ? static_cast<int>(cells->size()) : 0;

  // A new plan replaces whatever was left of the old one, so the index goes back to 0 with it.
  steps_.clear();
  next_ = 0;
  auto tap = [this](engine::Vec3Int c) {
    steps_.push_back({c, InputEvent::Type::PointerDown});
    steps_.push_back({c, InputEvent::Type::PointerUp});
  };
  for (const BoardItemWord* selected : board.selectedItems)  // a touch on it toggles it off
    if (selected && selected->m_State == E_BoardItemState::Used) tap(selected->coord);
  tap(t.first);
  tap(t.second);
  ++pairs_;
  if (onTouch) onTouch(t);
  return t;
}

// The tile's place is taken when its event goes in, so a camera that moved (a zoom, a
// shake) since the plan is followed.
void BoardAutoplay::BetweenFrames(engine::World& world) {
  Molbane* board = Molbane::inst();
  if (!board) return;
  if (!Busy()) {
    if (world.realtime() < readyAt_) return;
    // Without a plan readyAt_ stays as it was, so the next call tries again at once. With one,
    // steps_ holds at least four events and the read below is in range.
    if (!TouchOnePair(*board)) return;
  }
  const Step step = steps_[next_++];
  if (!Busy()) readyAt_ = world.realtime() + pauseSeconds;
  const BoardItemWord* tile = board->ItemAt(step.cell);
  engine::Camera* cam = board->TouchCamera();
  // The step is already taken here, so a vanished tile or camera drops this event and the plan
  // moves on.
  if (!tile || !cam) return;
  const engine::Vec3 screen = cam->WorldToScreenPoint(tile->transform().Position());
  InputEvent e;
  e.type = step.type;
  e.position = {screen.x, screen.y};
  world.input().Feed(e);
}
