// Cave maps: seeded determinism, the smoothing and room rules, the spanning tree of passages,
// the passage line, the growth generator, the noise maps and refused sizes.
#include <gtest/gtest.h>

#include <deque>

#include "maze/qor_perlin_noise.h"
#include "maze/random_map_generator.h"

namespace {

// Adding the cells counts the open ones only because a cell is 0 for wall and 1 for open.
int OpenCount(const HeightMap& m) {
  int n = 0;
  for (const auto& row : m)
    for (int v : row) n += v;
  return n;
}

// Number of 8-connected open regions.
int Regions(const HeightMap& m, int neighbourhood = 8) {
  // An empty map has no row 0 to measure, so its width is taken as 0. The width of the first row
  // stands for all rows.
  const int R = static_cast<int>(m.size()), C = R ? static_cast<int>(m[0].size()) : 0;
  std::vector<std::vector<bool>> seen(R, std::vector<bool>(C, false));
  int regions = 0;
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      if (!m[r][c] || seen[r][c]) continue;
      ++regions;
      std::deque<Coord> q{{r, c}};
      // Cells are marked when they are queued, not when they are taken out, so that a cell reached
      // from several neighbours enters the queue once.
      seen[r][c] = true;
      while (!q.empty()) {
        Coord t = q.front();
        q.pop_front();
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            // The product is nonzero only for the four diagonal steps, so this leaves the straight
            // ones. The step (0, 0) needs no test of its own: that cell is already seen.
            if (neighbourhood == 4 && dr * dc != 0) continue;
            const int nr = t.row + dr, nc = t.col + dc;
            // The bounds come first, because the map may only be indexed once both coordinates are
            // known to be inside.
            if (nr < 0 || nc < 0 || nr >= R || nc >= C || !m[nr][nc] || seen[nr][nc]) continue;
            seen[nr][nc] = true;
            q.push_back({nr, nc});
          }
      }
    }
  return regions;
}

}  // namespace

TEST(RandomMapGenerator, SameSeedSameMapAndEveryRoomJoined) {
  for (int seed : {1, 7, 42, 1234, -5}) {
    RandomMapGenerator a, b;
    const HeightMap ma = a.GenerateHeightMapToQuad(64 * 64, 64, 64, seed, 0.45f);
    EXPECT_EQ(ma, b.GenerateHeightMapToQuad(64 * 64, 64, 64, seed, 0.45f)) << seed;
    // Stops here on an empty list, because the unsigned size() - 1 below would wrap around instead
    // of giving -1.
    ASSERT_GT(a.rc.rooms.size(), 0u);
    // n rooms are joined by n - 1 passages into one region, and no small room is left but
    // the main one.
    EXPECT_EQ(a.rc.passages.size(), a.rc.rooms.size() - 1) << seed;
    EXPECT_EQ(Regions(ma), 1) << seed;
    // A room needs four cells to stay; the main room is exempt, since it is what the others are
    // joined to.
    for (const Room* room : a.rc.rooms) EXPECT_TRUE(room->tilesCount() >= 4 || room->bMainRoom) << seed;
    // A single room has nothing to connect to, so the connection is asked for only when there are
    // at least two.
    for (const Room* room : a.rc.rooms) EXPECT_TRUE(a.rc.rooms.size() == 1 || room->IsConnected()) << seed;
  }
  RandomMapGenerator a, b;
  EXPECT_NE(a.GenerateHeightMapToQuad(4096, 64, 64, 1, 0.45f), b.GenerateHeightMapToQuad(4096, 64, 64, 2, 0.45f));
}

TEST(RandomMapGenerator, EdgeCasesOfFillBudgetAndSize) {
  struct Case {
    const char* name;
    int budget, rows, cols;
    float fill;
    int expectRows;     // rows of the result (0: refused)
    int maxRooms;       // at most this many rooms (-1: any)
    bool allWall;
  };
  const Case cases[] = {
      {"fill rate 0 smooths to all wall", 4096, 64, 64, 0.0f, 64, 0, true},
      {"full fill keeps one room", 4096, 32, 32, 1.0f, 32, 1, false},
      {"budget 0 keeps the first room only", 0, 64, 64, 0.45f, 64, 1, false},
      {"budget above the cell count scans all", 1000000, 40, 40, 0.45f, 40, -1, false},
      {"a 1 x 1 map is one wall", 10, 1, 1, 0.45f, 1, 0, true},
      {"side 0 is refused", 10, 0, 5, 0.45f, 0, 0, true},
      {"side 1000 is refused", 10, 1000, 1000, 0.45f, 0, 0, true},
  };
  for (const Case& c : cases) {
    RandomMapGenerator g;
    const HeightMap m = g.GenerateHeightMapToQuad(c.budget, c.rows, c.cols, 3, c.fill);
    EXPECT_EQ(static_cast<int>(m.size()), c.expectRows) << c.name;
    // An upper limit only: a map with no room at all would pass it too, which is why the open
    // cells are checked separately below.
    if (c.maxRooms >= 0) EXPECT_LE(static_cast<int>(g.rc.rooms.size()), c.maxRooms) << c.name;
    // A refused size counts as all wall as well: its empty map has no open cell and no passage.
    if (c.allWall) {
      EXPECT_EQ(OpenCount(m), 0) << c.name;
      EXPECT_TRUE(g.rc.passages.empty()) << c.name;
    } else {
      EXPECT_GT(OpenCount(m), 0) << c.name;
    }
  }
}

TEST(RandomMapGenerator, RoomRulesOfTheController) {
  RoomController rc;
  Room* small = rc.NewRoom();
  small->tiles = {{1, 1}, {1, 2}};
  // Two cells are enough to become the main room while there is no other to compare with.
  EXPECT_TRUE(rc.UpdateMainRoom(small));
  rc.AddRoom(small);  // kept while it is the largest
  Room* big = rc.NewRoom();
  big->tiles = {{5, 5}, {5, 6}, {5, 7}, {6, 5}, {6, 6}};
  EXPECT_TRUE(rc.UpdateMainRoom(big));
  rc.AddRoom(big);
  // With five cells the new room takes over as main room, and the former one, now just a room of
  // two cells, is dropped from the list.
  EXPECT_EQ(rc.rooms, std::vector<Room*>{big});
  EXPECT_EQ(rc.roomTileCount, 7);  // the dropped room's cells stay counted
  // The dropped room is still used from here on, so the controller has to keep the object alive
  // after taking it off the list.
  EXPECT_FALSE(small->bMainRoom);
  EXPECT_FALSE(rc.UpdateMainRoom(small));
  Room::ConnectRoom(small, big, {1, 2}, {5, 5}, {{2, 2}});
  // The same connection a second time must add nothing: each side keeps one node for the other
  // room.
  Room::ConnectRoom(small, big, {1, 2}, {5, 5}, {{2, 2}});
  EXPECT_EQ(small->connectedRoomNode.size(), 1u);
  EXPECT_EQ(big->connectedRoomNode.size(), 1u);
  // Each node is written from its owner's side, so the big room's own tile is {5, 5}, the second
  // of the two tiles passed in.
  EXPECT_EQ(big->connectedRoomNode[0].myTile, (Coord{5, 5}));
}

TEST(RandomMapGenerator, PassageLines) {
  struct Case {
    const char* name;
    Coord a, b;
    std::vector<Coord> line;
  };
  // Straight lines hold both ends and run from the lower coordinate to the higher, whichever end
  // is given first. Sloped lines here have one cell per column and need not touch the ends: from
  // {0, 0} to {2, 2} every row is one further than on the true diagonal, so the line ends at {3,
  // 2}. On the shallow slope the row goes up at column 1 and then stays.
  const Case cases[] = {
      {"same row: straight", {3, 2}, {3, 6}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}},
      {"same column: straight", {6, 4}, {3, 4}, {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
      {"diagonal shifts from the first cell", {0, 0}, {2, 2}, {{1, 0}, {2, 1}, {3, 2}}},
      {"shallow slope", {0, 0}, {1, 4}, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(RandomMapGenerator::PassageLine(c.a, c.b), c.line) << c.name;
}

TEST(RandomMapGenerator, GrowthOpensTheCountAsOneRegion) {
  struct Case {
    int count;
    int opened;
  };
  // The count is met exactly or nothing is opened: 1 is too small to grow from and 1000 is
  // refused, both giving a map without open cells.
  for (Case c : {Case{1, 0}, Case{2, 2}, Case{16, 16}, Case{64, 64}, Case{0, 0}, Case{1000, 0}}) {
    RandomMapGenerator g, h;
    const HeightMap m = g.GenerateHeightMapByCellCounting(c.count, 9);
    EXPECT_EQ(OpenCount(m), c.opened) << c.count;
    EXPECT_EQ(m, h.GenerateHeightMapByCellCounting(c.count, 9)) << c.count;
    // Counted with straight neighbours only, so cells that merely touch at a corner would show up
    // as separate regions.
    if (c.opened > 0) EXPECT_EQ(Regions(m, 4), 1) << c.count;
  }
}

TEST(QorPerlinNoise, NormalisedDeterministicAndFlattened) {
  const auto a = QOR::QorPerlinNoise::NoiseMap(20, 10, 5, 6.5f, 3, 0.5f, 2, {1, 2});
  EXPECT_EQ(a, QOR::QorPerlinNoise::NoiseMap(20, 10, 5, 6.5f, 3, 0.5f, 2, {1, 2}));
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(a[0].size(), 10u);
  float lo = 1, hi = 0;
  for (const auto& col : a)
    for (float v : col) lo = std::min(lo, v), hi = std::max(hi, v);
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  // The values are stretched until the largest is 1, not merely kept below it.
  EXPECT_FLOAT_EQ(hi, 1);
  const auto flat = QOR::QorPerlinNoise::noiseMap2x2(20, 10, 5, 6.5f, 3, 0.5f, 2, {1, 2});
  // The map is indexed by column first, the flat array row by row with 20 cells to a row: column 7
  // of row 3 is at 3 * 20 + 7 = 67.
  EXPECT_EQ(flat[3 * 20 + 7], a[7][3]);
  // No octave and a scale of 0 leave nothing to spread: all 0, no division by zero.
  for (const auto& col : QOR::QorPerlinNoise::NoiseMap(4, 4, 1, 0, 0, 0.5f, 2, {}))
    for (float v : col) EXPECT_EQ(v, 0);
  EXPECT_TRUE(QOR::QorPerlinNoise::NoiseMap(0, 4, 1, 1, 1, 0.5f, 2, {}).empty());
}
