// Maze tiles: allocation from an image, the carving and dead ends, corridor runs, the
// world/tile conversion, the heap and the A* search checked against a breadth-first search.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engine/random.h"
#include "maze/maze_manager.h"

namespace {

using T = E_MazeTileType;

// A missing tile is reported as DoNotUse, so a whole row can be compared without null checks.
std::vector<T> RowTypes(const MazeManager& mm, int row) {
  std::vector<T> out;
  for (int c = 0; c < mm.colCnt; ++c) out.push_back(mm.tiles[row][c] ? mm.tiles[row][c]->type : T::DoNotUse);
  return out;
}

// Turns tiles into coordinates, so expected paths can be written down as plain numbers.
std::vector<Coord> Coords(const std::vector<MazeTile*>& path) {
  std::vector<Coord> out;
  for (const MazeTile* t : path) out.push_back(t->coord());
  return out;
}

// Steps of the shortest walk, -1 when there is none.
int BfsSteps(const MazeManager& mm, const MazeTile* from, const MazeTile* to) {
  // The map serves both as distance and as visited mark. Tiles leave the queue in order of
  // distance, so the first time the target comes out its distance is the smallest; when both ends
  // are the same tile that is 0.
  std::map<const MazeTile*, int> dist{{from, 0}};
  std::deque<const MazeTile*> q{from};
  while (!q.empty()) {
    const MazeTile* t = q.front();
    q.pop_front();
    if (t == to) return dist[t];
    MazeNeighborTiles n;
    mm.GetWalkableNeighbors(*t, n);
    // Sides without a walkable neighbour are null and skipped, and a tile already in the map keeps
    // its first, shortest distance.
    for (const MazeTile* s : {n.up, n.down, n.left, n.right})
      if (s && !dist.count(s)) dist[s] = dist[t] + 1, q.push_back(s);
  }
  return -1;
}

}  // namespace

TEST(MazeManager, SmallImagesAndDeadEnds) {
  MazeManager one;
  // An image of r by c cells becomes (2r+1) by (2c+1) tiles: cell (i, j) lands on tile (2i+1,
  // 2j+1), and the tiles between hold links or walls. One cell thus gives 3 by 3, and three in a
  // row give 3 by 7.
  one.GenerateMazeTileFromImage({{1}}, 1, 1, 1, 5);
  ASSERT_EQ(one.rowCnt, 3);
  ASSERT_EQ(one.colCnt, 3);
  EXPECT_EQ(RowTypes(one, 0), (std::vector<T>{T::Board, T::Board, T::Board}));
  EXPECT_EQ(RowTypes(one, 1), (std::vector<T>{T::Board, T::CloseTile, T::Board}));  // four border sides
  EXPECT_EQ(one.GetStartTile(), one.tiles[1][1]);

  MazeManager line;
  line.GenerateMazeTileFromImage({{1, 1, 1}}, 1, 1, 1, 5);
  ASSERT_EQ(line.rowCnt, 3);
  ASSERT_EQ(line.colCnt, 7);
  EXPECT_EQ(RowTypes(line, 1),
            (std::vector<T>{T::Board, T::CloseTile, T::Passage, T::Passage, T::Passage, T::CloseTile, T::Board}));
  // Only the two ends, at columns 1 and 5, have a single way out; the middle cell at column 3 has
  // two.
  EXPECT_EQ(line.closedTileList.size(), 2u);
  EXPECT_FALSE(line.IsColosedTile(1, 3));

  // An image cell cut off from the rest stays unreached.
  MazeManager apart;
  apart.GenerateMazeTileFromImage({{1, 0, 1}}, 1, 1, 1, 5);
  int unused = 0;
  // Only the number is checked, since which of the two cells is left over depends on where the
  // carving starts.
  for (MazeTile* t : apart.passageList) unused += t->type == T::UnUsed;
  EXPECT_EQ(unused, 1);

  // No cells, an empty row, a million cells and rows of unequal length are all refused with an
  // empty result. Afterwards the manager has no tiles to hand out, so both getters give null.
  for (const MazeImage& bad : {MazeImage{}, MazeImage{{}}, MazeImage(1000, std::vector<int32_t>(1000, 1)),
                               MazeImage{{1, 1}, {1}}}) {
    MazeManager mm;
    EXPECT_TRUE(mm.GenerateMazeTileFromImage(bad, 1, 1, 1, 5).empty());
    EXPECT_EQ(mm.GetStartTile(), nullptr);
    EXPECT_EQ(mm.GetRandomWalkingTile(3), nullptr);
  }
}

TEST(MazeManager, CarvingIsASpanningTree) {
  for (int seed = 0; seed < 20; ++seed) {
    engine::Rng rnd(seed);
    MazeImage image(9, std::vector<int32_t>(11));
    for (auto& row : image)
      for (int32_t& v : row) v = rnd.Next(0, 100) < 80;
    // One cell is always set, so there is something to carve from; with no walkable tile the check
    // below would compare 0 with -1.
    image[4][5] = 1;
    MazeManager mm;
    mm.GenerateMazeTileFromImage(image, 1, 1, 1, seed);
    int walkable = 0, links = 0;
    for (const auto& row : mm.tiles)
      for (MazeTile* t : row)
        if (t && IsWalkable(t->type)) {
          ++walkable;
          MazeNeighborTiles n;
          mm.GetWalkableNeighbors(*t, n);
          // Each link is counted from both its ends, hence the halving below. A straight line of
          // five tiles gives 1+2+2+2+1 = 8, so 4 links, one fewer than the tiles.
          links += n.count;
        }
    EXPECT_EQ(links / 2, walkable - 1) << seed;  // a tree: one link fewer than tiles
    for (size_t i = 0; i < mm.closedTileList.size(); ++i) EXPECT_TRUE(mm.IsColosedTile(mm.closedTileList[i]->row, mm.closedTileList[i]->col));
  }
}

TEST(MazeManager, CorridorRuns) {
  // A T: a corridor along the top row with a branch down from its third cell.
  MazeManager mm;
  // The top cells land on row 1 at columns 1, 3, 5 and 7. The branch cell lands on (3, 5), which
  // makes (1, 5) the crossroad.
  mm.GenerateMazeTileFromImage({{1, 1, 1, 1}, {0, 0, 1, 0}}, 1, 1, 1, 1);
  MazeTile* end = mm.GetTile({1, 1});
  EXPECT_TRUE(mm.IsColosedTile(1, 1));
  EXPECT_FALSE(mm.IsColosedTile(1, 5));
  struct Case {
    const char* name;
    Coord from;
    E_MazeDir dir;
    // Starts with the tile stood on, so a blocked direction gives that single tile and not an
    // empty path.
    std::vector<Coord> path;
  };
  const Case cases[] = {
      {"straight to the crossroad", {1, 1}, E_MazeDir::Right, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
      {"into a wall", {1, 1}, E_MazeDir::Up, {{1, 1}}},
      {"from the crossroad down to the dead end", {1, 5}, E_MazeDir::Down, {{1, 5}, {2, 5}, {3, 5}}},
      {"into the border", {1, 7}, E_MazeDir::Right, {{1, 7}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Coords(mm.GetPathToNextCrossRoad(mm.GetTile(c.from), c.dir)), c.path) << c.name;
  // This overload takes the next tile instead of a direction; going from (1, 1) towards (1, 2) is
  // the first case again, with its five tiles.
  EXPECT_EQ(Coords(mm.GetPathToNextCrossRoad(end, mm.GetTile({1, 2}))).size(), 5u);
  EXPECT_TRUE(mm.GetPathToNextCrossRoad(nullptr, E_MazeDir::Up).empty());

  // A ring without crossroads: the run stops once it holds more than 100 tiles.
  MazeImage ring(20, std::vector<int32_t>(20, 0));
  // The rim has 76 cells, and with the links between them the closed ring holds 152 tiles, enough
  // to pass the limit before coming round.
  for (int i = 0; i < 20; ++i) ring[0][i] = ring[19][i] = ring[i][0] = ring[i][19] = 1;
  MazeManager loop;
  loop.GenerateMazeTileFromImage(ring, 1, 1, 1, 3);
  loop.MakeNonStopPassage(3);  // closes the ring where the carving left it open
  EXPECT_EQ(loop.GetPathToNextCrossRoad(loop.GetTile({1, 1}), E_MazeDir::Right).size(), 101u);
}

TEST(MazeManager, WorldPositionRoundTrip) {
  MazeManager mm;
  mm.GenerateMazeTileFromImage({{1, 1, 1}, {1, 0, 1}}, 1, 1.5f, 0.5f, 2);
  // An off-zero centre is set after the tiles were made, so both conversions have to use it alike
  // for the round trip to hold.
  mm.mazeGameObjectRootCenter = {3, -2, 0};
  for (const auto& row : mm.tiles)
    for (MazeTile* t : row)
      if (t) EXPECT_EQ(mm.GetCoordFromPos(mm.GetWorldPos(*t)), t->coord()) << t->ToString();
  // Rows grow downwards on screen.
  EXPECT_GT(mm.GetWorldPos(Coord{0, 0}).y, mm.GetWorldPos(Coord{1, 0}).y);
  EXPECT_LT(mm.GetWorldPos(Coord{0, 0}).x, mm.GetWorldPos(Coord{0, 1}).x);
}

TEST(MazeManager, HeapTakesTheLowestCostFirst) {
  engine::Rng rnd(11);
  // Sized once and never grown, because the heap keeps pointers to these elements. The small
  // whole-number costs make ties likely, which the order check allows for.
  std::vector<MazeTile> items(50);
  Heap<MazeTile> heap(50);
  for (MazeTile& t : items) {
    t.gCost = static_cast<float>(rnd.Next(0, 30));
    t.hCost = static_cast<float>(rnd.Next(0, 30));
    EXPECT_TRUE(heap.Add(&t));
  }
  MazeTile extra;
  EXPECT_FALSE(heap.Add(&extra));  // full
  EXPECT_FALSE(heap.Contains(&extra));
  // Changed behind the heap's back, so UpdateItem has to follow to move the item to its new place.
  // With an hCost of at most 30 it ends up far below the others, none of which is negative.
  items[40].gCost = -100;  // becomes the lowest
  heap.UpdateItem(&items[40]);
  EXPECT_TRUE(heap.Contains(&items[40]));
  MazeTile* first = heap.RemoveFirstItem();
  EXPECT_EQ(first, &items[40]);
  EXPECT_FALSE(heap.Contains(first));
  float last = first->fCost();
  while (heap.Count() > 0) {
    MazeTile* t = heap.RemoveFirstItem();
    // Only the order of costs is checked, not which tile comes out first among equals.
    EXPECT_LE(last, t->fCost());
    last = t->fCost();
  }
  EXPECT_EQ(heap.RemoveFirstItem(), nullptr);
}

TEST(MazeManager, AStarFindsAShortestPathOrNone) {
  for (int seed = 0; seed < 1000; ++seed) {
    engine::Rng rnd(seed);
    MazeImage image(8, std::vector<int32_t>(8));
    for (auto& row : image)
      for (int32_t& v : row) v = rnd.Next(0, 100) < 85;
    MazeManager mm;
    mm.GenerateMazeTileFromImage(image, 1, 1, 1, seed);
    if (seed % 2) mm.MakeNonStopPassage(seed);  // loops: more than one way
    // The two picks use different seeds but may still give the same tile; the shortest walk is
    // then 0 steps and the path is empty.
    MazeTile* a = mm.GetRandomWalkingTile(seed * 3 + 1);
    MazeTile* b = mm.GetRandomWalkingTile(seed * 7 + 2);
    if (!a || !b || !IsWalkable(a->type) || !IsWalkable(b->type)) continue;
    // Passed as 0 the count asks for the path itself; passed as 1, as further down, it asks only
    // for the number of steps.
    int32_t count = 0;
    const auto path = mm.GetPathAStarHeap(a, b, count, 4);
    const int steps = BfsSteps(mm, a, b);
    ASSERT_EQ(path.has_value(), steps >= 0) << seed;
    if (!path) continue;
    // The path holds the start but not the target, so its size equals the number of steps: for two
    // neighbours it is just the start tile.
    ASSERT_EQ(static_cast<int>(path->size()), steps) << seed;
    if (!path->empty()) EXPECT_EQ(path->front(), a) << seed;
    // Written as i + 1 < size so that an empty path is skipped; size() - 1 would wrap round to a
    // huge number.
    for (size_t i = 0; i + 1 < path->size(); ++i)
      EXPECT_EQ(std::abs((*path)[i]->row - (*path)[i + 1]->row) + std::abs((*path)[i]->col - (*path)[i + 1]->col), 1);
    // With a count of 1 going in, the returned path is present but empty, and the number of steps
    // is written over the argument.
    int32_t justCount = 1;
    EXPECT_TRUE(mm.GetPathAStarHeap(a, b, justCount, 4)->empty());
    EXPECT_EQ(justCount, steps) << seed;
  }
  // Walled off: the corridor of a line cut in the middle.
  MazeManager mm;
  mm.GenerateMazeTileFromImage({{1, 1, 1}}, 1, 1, 1, 5);
  // Tiles 1 to 5 of the row form the corridor, so a wall at 3 parts the ends. No way is reported
  // as an empty optional, distinct from the empty path that means already there.
  mm.tiles[1][3]->type = T::Wall;
  int32_t count = 0;
  EXPECT_FALSE(mm.GetPathAStarHeap(mm.GetTile({1, 1}), mm.GetTile({1, 5}), count, 8).has_value());
  EXPECT_FALSE(mm.GetPathAStarHeap(mm.GetTile({1, 1}), mm.GetTile({0, 0}), count, 8).has_value());  // a border tile
}
