#include "board/board_cursor.h"

#include <algorithm>
#include <cstdlib>

#include "board/molbane.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/world.h"
#include "engine/world2d/renderers.h"

using engine::Vec3Int;
using Direction = engine::InputEvent::Direction;

namespace {

constexpr engine::Color kCursorColor = engine::Color::Rgb255(255, 210, 63);  // amber
constexpr engine::Color kCursorEdge = engine::Color::Rgb255(11, 14, 26);     // dark inner edge
constexpr int kCursorOrder = 30;  // over every tile visual and the removal bursts

bool InPlay(const Molbane& board, Vec3Int c) {
  const BoardItemWord* t = board.ItemAt(c);
  return t && t->m_State == E_BoardItemState::Used;
}

// +1 when a higher row is drawn higher on screen (the grid's y axis points up), else -1.
int UpSign(const Molbane& board) {
  if (!board.grid) return 1;
  return board.grid->GetCellCenterWorld({0, 1, 0}).y >= board.grid->GetCellCenterWorld({0, 0, 0}).y ? 1 : -1;
}

}  // namespace

void BoardCursor::Awake() {
  board_ = GetComponent<Molbane>();
  outline_ = engine::GameObject::Create("KeyCursor", gameObject(), false);
  // A tile is 1.86 x 0.88 in a 2 x 1 cell: the ring sits in the gap around it.
  const auto ring = [this](engine::Vec2 size, float stroke, engine::Color color, int order) {
    auto* r = outline_->AddComponent<engine::SpriteRenderer>();
    r->sprite.shape = engine::SpriteShape::Rect;
    r->sprite.cornerRadius = 0.24f;
    r->size = size;
    r->strokeWidth = stroke;
    r->color = color;
    r->sortingOrder = order;
  };
  ring({2.04f, 1.04f}, 0.09f, kCursorColor, kCursorOrder);
  ring({1.88f, 0.90f}, 0.03f, kCursorEdge, kCursorOrder + 1);
}

bool BoardCursor::IsDrawn() const { return outline_ && outline_->activeSelf(); }

void BoardCursor::Draw(bool on) {
  if (outline_ && outline_->activeSelf() != on) outline_->SetActive(on);
}

void BoardCursor::ShowAt(Vec3Int c) {
  shown_ = true;
  cell = c;
  if (board_ && board_->grid && outline_) {
    engine::Vec3 at = board_->grid->GetCellCenterWorld({c.x, c.y, 0});
    at.z -= 1.5f;  // in front of the tiles and their bursts
    outline_->transform.SetPosition(at);
  }
}

std::optional<Vec3Int> BoardCursor::StartCell(const Molbane& board, Vec3Int previous) {
  if (!board.selectedItems.empty() && board.selectedItems.front() && InPlay(board, board.selectedItems.front()->coord))
    return board.selectedItems.front()->coord;
  if (InPlay(board, previous)) return previous;
  const int up = UpSign(board);
  std::optional<Vec3Int> best;
  for (Vec3Int c : board.usedItemCoords) {
    if (!InPlay(board, c)) continue;
    // Reading order on screen: the topmost row first, then the leftmost column.
    if (!best || c.y * up > best->y * up || (c.y == best->y && c.x < best->x)) best = c;
  }
  return best;
}

std::optional<Vec3Int> BoardCursor::NextCell(const Molbane& board, Vec3Int from, Direction d) {
  const int up = UpSign(board);
  const engine::Vec2 cellSize = board.grid ? engine::Vec2{board.grid->cellSize.x, board.grid->cellSize.y} : engine::Vec2{2, 1};
  int dx = 0, dy = 0;
  switch (d) {
    case Direction::Left: dx = -1; break;
    case Direction::Right: dx = 1; break;
    case Direction::Up: dy = up; break;
    case Direction::Down: dy = -up; break;
    default: return std::nullopt;
  }
  std::optional<Vec3Int> best;
  float bestScore = 0, bestDistance = 0;
  for (Vec3Int c : board.usedItemCoords) {
    if (!InPlay(board, c)) continue;
    // Distances on screen (cells are wider than high), along the arrow and across it.
    const float ax = static_cast<float>(c.x - from.x) * cellSize.x, ay = static_cast<float>(c.y - from.y) * cellSize.y;
    const float along = dx != 0 ? ax * static_cast<float>(dx) : ay * static_cast<float>(dy);
    const float across = std::abs(dx != 0 ? ay : ax);
    if (along <= 0) continue;
    const float score = along + 2 * across;  // a tile off the line counts as farther
    const float distance = along * along + across * across;  // equal scores: the closer one
    if (!best || score < bestScore || (score == bestScore && distance < bestDistance)) {
      best = c;
      bestScore = score;
      bestDistance = distance;
    }
  }
  return best;
}

void BoardCursor::Update() {
  Molbane* board = board_;
  if (!board || !board->currentEventSystem || board->usedItemCoords.empty()) {  // no round on the board
    shown_ = false;
    Draw(false);
    return;
  }
  if (board->seed != builtSeed_) {  // a new board: the cursor waits for this round's first key
    builtSeed_ = board->seed;
    shown_ = false;
  }
  const engine::Input& in = engine::World::Current().input();
  if (in.PointerDown()) shown_ = false;  // the pointer plays: the cursor goes until the next key
  const bool allowed = !keysAllowed || keysAllowed();
  if (allowed && !in.PointerDown()) {
    Direction arrow = Direction::None;
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
      if (arrow == Direction::None && in.DirectionKeyDown(d)) arrow = d;
    engine::KeyboardFocus& focus = engine::KeyboardFocus::Main();
    const bool press = (in.EnterKeyDown() || in.SpaceKeyDown()) && !focus.HasFocus() && !focus.TookPressThisFrame();
    if (arrow != Direction::None) focus.Clear();  // the arrows bring the keys back to the board
    if (in.LetterKeyDown('h') && hintKey) hintKey();
    if ((arrow != Direction::None || press) && !shown_) {
      if (auto start = StartCell(*board, cell)) ShowAt(*start);
    } else if (arrow != Direction::None) {
      if (auto next = NextCell(*board, cell, arrow)) ShowAt(*next);
    } else if (press) {
      if (BoardItemWord* tile = board->ItemAt(cell); tile && tile->m_State == E_BoardItemState::Used) board->Touch(tile);
    }
  }
  Draw(shown_ && allowed);
}
