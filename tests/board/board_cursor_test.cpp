// The board's keyboard cursor: where an arrow takes it over empty cells, that Enter and Space
// touch exactly as a finger does, when it shows, and what it leaves to others (a window over
// the board, a focused button).
#include <gtest/gtest.h>

#include <optional>

#include "board/board_cursor.h"
#include "board/board_play_fixture.h"
#include "engine/ui/keyboard_focus.h"

using engine::InputEvent;
using engine::Vec3Int;
using D = InputEvent::Direction;

namespace {

class CursorFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    BoardCursor::keysAllowed = nullptr;
    BoardCursor::hintKey = nullptr;
    engine::KeyboardFocus::Main().Clear();
    cursor = board->GetComponent<BoardCursor>();
    ASSERT_NE(cursor, nullptr);
  }
  void TearDown() override {
    BoardCursor::keysAllowed = nullptr;
    BoardCursor::hintKey = nullptr;
    PlayFixture::TearDown();
  }
  void Key(InputEvent::Type type, D d = D::None) {
    InputEvent e;
    e.type = type;
    e.direction = d;
    world.input().Feed(e);
    Frame();
  }
  void Arrow(D d) { Key(InputEvent::Type::DirectionKey, d); }
  void Letter(char c) {
    InputEvent e;
    e.type = InputEvent::Type::LetterKey;
    e.letter = c;
    world.input().Feed(e);
    Frame();
  }
  // Rows count upwards on screen in this grid when a higher row has a higher world y.
  int Up() const { return board->grid->GetCellCenterWorld({0, 1, 0}).y > board->grid->GetCellCenterWorld({0, 0, 0}).y ? 1 : -1; }

  BoardCursor* cursor = nullptr;
};

}  // namespace

TEST_F(CursorFixture, ArrowsGoToTheNearestTileThatWayOverEmptyCellsAndStopAtTheEdge) {
  BlankBoard();
  // Rows as seen on screen: `top` is the highest row drawn, `bottom` the lowest.
  const int bottom = Up() > 0 ? 1 : 12, top = Up() > 0 ? 12 : 1, middle = Up() > 0 ? 5 : 8;
  Tile(1, bottom, 0, true);
  Tile(3, bottom, 0, false);
  Tile(2, middle, 1, true);
  Tile(1, top, 1, false);
  Tile(4, top, 2, true);
  Tile(2, top, 2, false)->SetState(E_BoardItemState::Deleting);  // on its way out: skipped
  struct Case {
    Vec3Int from;
    D d;
    std::optional<Vec3Int> want;
  };
  const Case cases[] = {
      {{1, bottom, 0}, D::Right, Vec3Int{3, bottom, 0}},  // over the empty cell between
      {{3, bottom, 0}, D::Left, Vec3Int{1, bottom, 0}},
      {{1, bottom, 0}, D::Left, std::nullopt},            // the edge: it stays
      {{1, bottom, 0}, D::Down, std::nullopt},
      {{1, bottom, 0}, D::Up, Vec3Int{2, middle, 0}},     // nearer than the tile straight above
      {{2, middle, 0}, D::Up, Vec3Int{1, top, 0}},
      {{1, top, 0}, D::Right, Vec3Int{4, top, 0}},        // past the leaving tile
      {{4, top, 0}, D::Down, Vec3Int{2, middle, 0}},      // equal scores: the closer one
      {{2, 6, 0}, D::Up, Vec3Int{1, top, 0}},             // from an empty cell too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardCursor::NextCell(*board, c.from, c.d), c.want)
        << "from " << c.from.x << "," << c.from.y << " direction " << static_cast<int>(c.d);
  }
  EXPECT_EQ(BoardCursor::StartCell(*board, {4, 6, 0}), (Vec3Int{1, top, 0}));  // top left on screen
  EXPECT_EQ(BoardCursor::StartCell(*board, {3, bottom, 0}), (Vec3Int{3, bottom, 0}));  // still in play
}

TEST_F(CursorFixture, EnterAndSpaceTouchAsAFingerDoesAndTheFirstKeyOnlyShowsTheCursor) {
  BlankBoard();
  const int bottom = Up() > 0 ? 1 : 12, top = Up() > 0 ? 12 : 1;
  BoardItemWord* word = Tile(1, top, 0, true);
  BoardItemWord* other = Tile(2, top, 1, true);
  BoardItemWord* mean = Tile(4, top, 0, false);
  Tile(3, bottom, 1, false);
  Frame();
  EXPECT_FALSE(cursor->IsDrawn());  // a pointer player never sees it

  Key(InputEvent::Type::EnterKey);  // the first key shows the cursor at the top left, nothing else
  EXPECT_TRUE(cursor->IsDrawn());
  EXPECT_EQ(cursor->cell, word->coord);
  EXPECT_TRUE(board->selectedItems.empty());

  Key(InputEvent::Type::SpaceKey);
  EXPECT_TRUE(Selected(word));
  EXPECT_EQ(spoken, (std::vector<std::string>{"word0"}));
  Arrow(D::Right);
  Key(InputEvent::Type::EnterKey);  // not the partner: the selection moves, both flash
  EXPECT_FALSE(Selected(word));
  EXPECT_TRUE(Selected(other));
  EXPECT_TRUE(cc->IsShaking());
  RunFor(0.5f);

  Arrow(D::Left);
  Key(InputEvent::Type::EnterKey);
  Arrow(D::Right);
  Arrow(D::Right);
  EXPECT_EQ(cursor->cell, mean->coord);
  Key(InputEvent::Type::SpaceKey);  // the partner, joined along the row above
  RunFor(0.5f);
  EXPECT_EQ(word->m_State, E_BoardItemState::Empty);
  EXPECT_EQ(mean->m_State, E_BoardItemState::Empty);
  EXPECT_EQ(delCount, 1);
  EXPECT_EQ(player.ScoreCur(), 1);
  EXPECT_EQ(stars.size(), 1u);
  EXPECT_TRUE(cursor->IsDrawn());  // it stays on the emptied cell; the next arrow leaves it
  Arrow(D::Left);
  EXPECT_EQ(cursor->cell, other->coord);
}

TEST_F(CursorFixture, ThePointerHidesItAndAWindowOverTheBoardOrAFocusedButtonTakesTheKeys) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  Tile(4, 12, 0, false);
  int hints = 0;
  BoardCursor::hintKey = [&hints] { ++hints; };
  Arrow(D::Up);
  ASSERT_TRUE(cursor->IsDrawn());

  Touch(board->ItemAt({3, 6, 0}));  // a finger on the board (an empty cell)
  Frame();
  EXPECT_FALSE(cursor->IsDrawn());

  bool allowed = false;  // a window is over the board
  BoardCursor::keysAllowed = [&allowed] { return allowed; };
  Arrow(D::Up);
  Key(InputEvent::Type::EnterKey);
  Letter('h');
  EXPECT_FALSE(cursor->IsDrawn());
  EXPECT_TRUE(board->selectedItems.empty());
  EXPECT_EQ(hints, 0);

  allowed = true;
  Letter('h');
  EXPECT_EQ(hints, 1);
  Arrow(D::Up);
  cursor->cell = a->coord;
  // A focused button takes Enter; the cursor's tile is left alone.
  engine::GameObject* button = engine::GameObject::Create("Button");
  engine::KeyboardFocus::Main().SetFocus(button);
  Key(InputEvent::Type::EnterKey);
  EXPECT_TRUE(board->selectedItems.empty());
  Arrow(D::Down);  // an arrow brings the keys back to the board
  EXPECT_FALSE(engine::KeyboardFocus::Main().HasFocus());
  cursor->cell = a->coord;
  Key(InputEvent::Type::EnterKey);
  EXPECT_TRUE(Selected(a));
}
