// The connection rule: paths of at most two turns through empty cells and the ring, in the
// fixed search order; cell paths; the board-wide pair searches.
#include <gtest/gtest.h>

#include "board_fixture.h"

using engine::Vec3Int;

namespace {
using Cells = std::vector<Vec3Int>;
Cells Of(const CornerPath& p) { return Cells(p.begin(), p.end()); }
}  // namespace

TEST_F(BoardFixture, BoardMatchCheckPaths) {
  struct Case {
    const char* name;
    Vec3Int f, s;
    Cells blockers;                          // Used tiles of another word
    E_BoardItemState blockerState;
    Cells expected;                          // empty: not connected
  };
  const auto U = E_BoardItemState::Used;
  const Case cases[] = {
      {"next row", {2, 5}, {2, 6}, {}, U, {{2, 5}, {2, 6}, {2, 6}, {2, 6}}},
      {"previous row", {2, 5}, {2, 4}, {}, U, {{2, 5}, {2, 5}, {2, 5}, {2, 4}}},
      {"next column", {2, 5}, {3, 5}, {}, U, {{2, 5}, {2, 5}, {3, 5}, {3, 5}}},
      {"previous column", {3, 5}, {2, 5}, {}, U, {{3, 5}, {3, 5}, {2, 5}, {2, 5}}},
      {"straight through the middle", {1, 1}, {1, 3}, {}, U, {{1, 1}, {1, 2}, {1, 2}, {1, 3}}},
      {"ring column before column 2", {1, 1}, {1, 3}, {{1, 2}}, U, {{1, 1}, {0, 1}, {0, 3}, {1, 3}}},
      {"a deleting tile blocks", {1, 1}, {1, 3}, {{1, 2}}, E_BoardItemState::Deleting,
       {{1, 1}, {0, 1}, {0, 3}, {1, 3}}},
      {"around through the ring row", {1, 1}, {4, 1}, {{2, 1}, {3, 1}}, U, {{1, 1}, {1, 0}, {4, 0}, {4, 1}}},
      {"two turns through the middle row", {1, 4}, {3, 9}, {}, U, {{1, 4}, {1, 7}, {3, 7}, {3, 9}}},
      // The column through S is clear down to S itself, which does not block it.
      {"one turn down the column of S", {1, 1}, {3, 11}, {{1, 2}, {2, 5}}, U, {{1, 1}, {3, 1}, {3, 11}, {3, 11}}},
      {"three turns needed", {2, 5}, {3, 8}, {{2, 4}, {2, 6}, {3, 5}, {2, 8}, {4, 8}, {3, 9}}, U, {}},
      {"walled in", {2, 5}, {2, 8}, {{2, 4}, {1, 5}, {3, 5}, {2, 6}}, U, {}},
  };
  for (const Case& c : cases) {
    BlankBoard();
    BoardItemWord* f = Put(c.f.x, c.f.y, 1, true);
    BoardItemWord* s = Put(c.s.x, c.s.y, 1, false);
    for (Vec3Int b : c.blockers) Put(b.x, b.y, 2, true, c.blockerState);
    std::optional<CornerPath> path;
    const bool connected = board->MatchCheck(f, s, path);
    EXPECT_EQ(connected, !c.expected.empty()) << c.name;
    EXPECT_EQ(path.has_value(), connected) << c.name;
    if (path) {
      EXPECT_EQ(Of(*path), c.expected) << c.name;
    }
  }
}

TEST_F(BoardFixture, BoardMatchCheckNeedsTheSameWord) {
  BlankBoard();
  BoardItemWord* f = Put(1, 1, 1, true);
  BoardItemWord* s = Put(2, 1, 3, false);
  std::optional<CornerPath> path = CornerPath{};
  EXPECT_FALSE(board->MatchCheck(f, s, path));
  EXPECT_FALSE(path);
}

TEST_F(BoardFixture, BoardPathToTile) {
  EXPECT_EQ(*Molbane::PathToTile(Cells{{0, 0}, {0, 3}, {2, 3}, {2, 3}}),
            (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}));
  EXPECT_EQ(*Molbane::PathToTile(CornerPath{Vec3Int{2, 5}, {2, 6}, {2, 6}, {2, 6}}), (Cells{{2, 5}, {2, 6}}));
  EXPECT_EQ(*Molbane::PathToTile(Cells{{4, 1}, {1, 1}}), (Cells{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
  EXPECT_FALSE(Molbane::PathToTile(Cells{{1, 1}}));
  EXPECT_FALSE(Molbane::PathToTile(Cells{}));
}

TEST_F(BoardFixture, BoardPairSearches) {
  BlankBoard();
  EXPECT_EQ(board->FindMatchingCountAll(), 0);
  EXPECT_FALSE(board->FindOnePair().first);
  // Word 1 at (1,1)/(1,3) with word 2's tile between them (it connects through the ring),
  // word 2 at (1,2)/(2,1), and two word tiles of word 3 that never pair.
  Put(1, 1, 1, true);
  Put(1, 3, 1, false);
  Put(1, 2, 2, true);
  BoardItemWord* d = Put(2, 1, 2, false);
  Put(2, 3, 9, true);
  Put(4, 12, 3, true);
  Put(3, 12, 3, true);
  EXPECT_EQ(board->FindMatchingCountAll(), 2);
  Molbane::TilePair first = board->FindOnePair();
  ASSERT_TRUE(first.first && first.second && first.path);
  EXPECT_EQ(first.first->coord, (Vec3Int{1, 1, 0}));
  EXPECT_EQ(first.second->coord, (Vec3Int{1, 3, 0}));
  EXPECT_EQ(Of(*first.path), (Cells{{1, 1}, {0, 1}, {0, 3}, {1, 3}}));

  d->SetState(E_BoardItemState::Deleting);  // a pair being removed is no longer counted
  EXPECT_EQ(board->FindMatchingCountAll(), 1);
  const Molbane::CellPair inList = board->FindOnePair(Cells{{1, 2}, {1, 1}, {1, 3}});
  EXPECT_TRUE(inList.found);
  EXPECT_EQ(inList.first, (Vec3Int{1, 1, 0}));
  EXPECT_EQ(inList.second, (Vec3Int{1, 3, 0}));
  // In a list the first tile's own state is not looked at.
  EXPECT_TRUE(board->FindOnePair(Cells{{2, 1}, {1, 2}}).found);
  EXPECT_FALSE(board->FindOnePair(Cells{{1, 2}, {2, 1}}).found);  // the partner must be Used
  EXPECT_FALSE(board->FindOnePair(Cells{{1, 1}}).found);
}

TEST_F(BoardFixture, BoardWalledPairsCountZero) {
  BlankBoard();
  const Cells walls{{2, 4}, {2, 6}, {3, 5}, {2, 8}, {4, 8}, {3, 9}};
  Put(2, 5, 1, true);
  Put(3, 8, 1, false);
  for (Vec3Int w : walls) Put(w.x, w.y, 2, true);
  board->usedItemCoords = {{2, 5, 0}, {3, 8, 0}};
  EXPECT_EQ(board->FindMatchingCountAll(), 0);
  EXPECT_FALSE(board->IsStageClear());
  board->usedItemCoords.clear();
  EXPECT_TRUE(board->IsStageClear());
}
