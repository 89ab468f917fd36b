/*
 * Builds a seeded grid of open and wall cells, either as caves joined by passages or as one region
 * grown from the middle. The cave route runs stages that share `heightMap` and `rc`: fill, smooth,
 * find rooms, join, redraw. Each stage works on what the one before left, so their order matters.
 * The controller owns the Room objects and lists the kept ones by raw pointer, and the redraw
 * rebuilds the grid from its rooms and passages. Both generators clear `rc` first, so Room
 * pointers from an earlier run dangle.
 */
#include "maze/random_map_generator.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>

#include "engine/log.h"

// ---- Room ------------------------------------------------------------------------------------

void Room::ConnectRoom(Room* roomA, Room* roomB, Coord coordA, Coord coordB, const std::vector<Coord>& passageTiles) {
  if (!roomA || !roomB) return;
  ConnectedRoomNode toB{roomB, coordA, coordB, passageTiles};
  ConnectedRoomNode toA{roomA, coordB, coordA, passageTiles};
  auto addOnce = [](std::vector<ConnectedRoomNode>& list, ConnectedRoomNode node) {
    if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(std::move(node));
  };
  addOnce(roomA->connectedRoomNode, std::move(toB));
  addOnce(roomB->connectedRoomNode, std::move(toA));
}

Coord Room::GetRandomEdge(engine::Rng& rnd) const {
  if (edgeTiles.empty()) return {};
  return edgeTiles[rnd.Next(0, static_cast<int32_t>(edgeTiles.size()))];
}

// ---- RoomController --------------------------------------------------------------------------

void RoomController::Clear() {
  rooms.clear();
  passages.clear();
  mainRoom = nullptr;
  roomTileCount = 0;
  passageTileCount = 0;
  owned_.clear();
}

Room* RoomController::NewRoom() {
  owned_.push_back(std::make_unique<Room>());
  return owned_.back().get();
}

// Runs before AddRoom: the old main room may leave the list here, and the new one takes its Id
// from the list size afterwards. A tie keeps the old main room. With a minimum of 4, a 3-cell main
// room is unlisted once a 10-cell one turns up.
bool RoomController::UpdateMainRoom(Room* room) {
  if (!room) return false;
  if (!mainRoom) {
    mainRoom = room;
    room->bMainRoom = true;
    return true;
  }
  if (mainRoom->tilesCount() >= room->tilesCount()) return false;
  mainRoom->bMainRoom = false;
  if (mainRoom->tilesCount() < minRoomTileCount) {
    // Its cells stay counted: the budget is spent on what was scanned.
    rooms.erase(std::remove(rooms.begin(), rooms.end(), mainRoom), rooms.end());
  }
  mainRoom = room;
  room->bMainRoom = true;
  return true;
}

void RoomController::AddRoom(Room* room) {
  room->Id = static_cast<int32_t>(rooms.size());
  rooms.push_back(room);
  roomTileCount += room->tilesCount();
}

void RoomController::AddTile(Room* room, Coord addCoord) {
  room->tiles.push_back(addCoord);
  ++roomTileCount;
}

void RoomController::RemoveTile(Room* room, Coord delCoord) {
  auto drop = [delCoord](std::vector<Coord>& v) { v.erase(std::remove(v.begin(), v.end(), delCoord), v.end()); };
  drop(room->tiles);
  drop(room->edgeTiles);
  --roomTileCount;
}

void RoomController::AddPassage(const std::vector<Coord>& passageCoords) {
  passages.push_back(passageCoords);
  passageTileCount += static_cast<int32_t>(passageCoords.size());
}

Room* RoomController::GetRandomRoom(engine::Rng& rnd) const {
  if (rooms.empty()) return nullptr;
  return rooms[rnd.Next(0, static_cast<int32_t>(rooms.size()))];
}

// ---- cave generator --------------------------------------------------------------------------

HeightMap RandomMapGenerator::GenerateHeightMapToQuad(int32_t cellCount, int32_t rowCount, int32_t colCount,
                                                      int32_t seed_, float fillRate_, int32_t /*minHoldCount*/) {
  rc.Clear();
  if (rowCount < 1 || colCount < 1 || rowCount > kMaxSide || colCount > kMaxSide) {
    engine::Log::Warning("RandomMapGenerator: a map of " + std::to_string(rowCount) + " x " + std::to_string(colCount) +
                         " is refused (1 to " + std::to_string(kMaxSide) + " a side)");
    rowCnt = colCnt = 0;
    heightMap.clear();
    return heightMap;
  }
  wantedMaxCellCnt = cellCount;
  rowCnt = rowCount;
  colCnt = colCount;
  seed = seed_;
  fillRate = fillRate_;
  // Reseeding on every call makes the map depend on the arguments and `rc.minRoomTileCount`, not
  // on earlier generations.
  rnd_.Seed(seed);
  heightMap.assign(rowCnt, std::vector<int32_t>(colCnt, 0));
  RandomFill();
  Smooth();
  DetectRooms();
  ConnectRooms();
  Redraw();
  return heightMap;
}

void RandomMapGenerator::RandomFill() {
  for (int32_t r = 0; r < rowCnt; ++r) {
    for (int32_t c = 0; c < colCnt; ++c) {
      if (r == 0 || c == 0 || r == rowCnt - 1 || c == colCnt - 1) continue;  // the outer ring stays wall
      const int32_t roll = rnd_.Next(0, 100);
      // The comparison includes the limit: at a rate of 0.5, rolls 0 to 50 open the cell. Ring
      // cells skip the roll and use up no random numbers.
      heightMap[r][c] = fillRate * 100 >= static_cast<float>(roll) ? 1 : 0;
    }
  }
}

void RandomMapGenerator::Smooth() {
  // In place: later cells of a pass see the changes of earlier ones.
  for (int pass = 0; pass < 10; ++pass) {
    for (int32_t r = 0; r < rowCnt; ++r) {
      for (int32_t c = 0; c < colCnt; ++c) {
        int walls = 0;
        for (int32_t dr = -1; dr <= 1; ++dr)
          for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            // Off-map cells count as walls, which keeps the outer ring closed: a corner has five
            // of them, and another ring cell has at least three plus its ring neighbours, so each
            // reaches 5.
            if (!Inside(r + dr, c + dc) || heightMap[r + dr][c + dc] == 0) ++walls;
          }
        if (walls >= 5) heightMap[r][c] = 0;
        else if (walls <= 3) heightMap[r][c] = 1;
      }
    }
  }
}

// The first region found becomes the main room and is listed even when tiny. The budget is tested
// after a whole room is added, so it can be overshot: with 100 wanted, rooms of 60 and 70 cells
// end the scan at 130.
void RandomMapGenerator::DetectRooms() {
  std::vector<std::vector<bool>> visited(rowCnt, std::vector<bool>(colCnt, false));
  for (int32_t r = 0; r < rowCnt; ++r) {
    for (int32_t c = 0; c < colCnt; ++c) {
      if (heightMap[r][c] == 0 || visited[r][c]) continue;
      Room* room = FloodFill({r, c}, visited);
      const bool isMain = rc.UpdateMainRoom(room);
      if (room->tilesCount() >= rc.minRoomTileCount || isMain) {
        rc.AddRoom(room);
      } else {
        for (Coord t : room->tiles) heightMap[t.row][t.col] = 0;
      }
      if (rc.roomTileCount >= wantedMaxCellCnt) return;  // later open cells belong to no room
    }
  }
}

Room* RandomMapGenerator::FloodFill(Coord start, std::vector<std::vector<bool>>& visited) {
  Room* room = rc.NewRoom();
  visited[start.row][start.col] = true;
  room->tiles.push_back(start);
  std::deque<Coord> queue{start};
  while (!queue.empty()) {
    const Coord cur = queue.front();
    queue.pop_front();
    int open = 0;
    for (int32_t r = std::max(0, cur.row - 1); r <= std::min(rowCnt - 1, cur.row + 1); ++r) {
      for (int32_t c = std::max(0, cur.col - 1); c <= std::min(colCnt - 1, cur.col + 1); ++c) {
        if (heightMap[r][c] == 0) continue;
        ++open;
        if (visited[r][c]) continue;
        // Marked when queued, not when taken out, so a cell reachable from several neighbours
        // enters `tiles` once.
        visited[r][c] = true;
        queue.push_back({r, c});
        room->tiles.push_back({r, c});
      }
    }
    // The count includes the cell itself, so 9 means a full open 3 x 3 block. A finite region has
    // some cell short of that, so `edgeTiles` is never empty here.
    if (open < 9) room->edgeTiles.push_back(cur);  // a block clipped at the border counts fewer
  }
  return room;
}

namespace {
int32_t SquaredDistance(Coord a, Coord b) {
  const int32_t dr = a.row - b.row, dc = a.col - b.col;
  return dr * dr + dc * dc;
}
}  // namespace

// Grows a tree in the manner of Prim: room 0 starts connected, and each round joins the
// unconnected room with the smallest gap to a connected one. With squared gaps 0-1 = 25, 0-2 = 9
// and 1-2 = 4, it draws 0-2, then 2-1, and never 0-1.
void RandomMapGenerator::ConnectRooms() {
  const size_t n = rc.rooms.size();
  if (n < 2) return;
  // The closest edge pair of (connected A, unconnected B) never changes once asked, so it is
  // computed once per ordered pair.
  struct Gap {
    bool known = false;
    int32_t dist = 0;
    Coord a, b;
  };
  // Sized once and never resized, so the references gapOf returns stay valid.
  std::vector<Gap> gaps(n * n);
  auto gapOf = [&](size_t ia, size_t ib) -> const Gap& {
    Gap& g = gaps[ia * n + ib];
    if (g.known) return g;
    g.known = true;
    g.dist = std::numeric_limits<int32_t>::max();
    for (Coord ea : rc.rooms[ia]->edgeTiles)
      for (Coord eb : rc.rooms[ib]->edgeTiles) {
        const int32_t d = SquaredDistance(ea, eb);
        if (d < g.dist) g = {true, d, ea, eb};
      }
    return g;
  };
  std::vector<size_t> connected{0};
  std::vector<size_t> unconnected;
  for (size_t i = 1; i < n; ++i) unconnected.push_back(i);
  while (!unconnected.empty()) {
    int32_t best = std::numeric_limits<int32_t>::max();
    size_t bestA = connected[0], bestB = 0, bestBSlot = 0;
    bool found = false;
    for (size_t ia : connected) {
      for (size_t slot = 0; slot < unconnected.size(); ++slot) {
        const Gap& g = gapOf(ia, unconnected[slot]);
        if (g.dist < best || !found) {
          best = g.dist;
          bestA = ia;
          bestB = unconnected[slot];
          bestBSlot = slot;
          found = true;
        }
      }
    }
    const Gap& g = gapOf(bestA, bestB);
    DrawPassage(rc.rooms[bestA], rc.rooms[bestB], g.a, g.b);
    connected.push_back(bestB);
    unconnected.erase(unconnected.begin() + static_cast<std::ptrdiff_t>(bestBSlot));
  }
}

// Bresenham-style stepping: `h` tracks the error, and the shorter axis moves when it reaches zero.
// The walk starts at the lower row or column, so swapping a and b gives the same cells. From (0,
// 0) to (2, 5), h starts at 2 * 2 - 5 = -1 and columns 0 to 5 get rows 0, 1, 1, 2, 2, 2.
std::vector<Coord> RandomMapGenerator::PassageLine(Coord a, Coord b) {
  std::vector<Coord> line;
  const int32_t dx = std::abs(a.col - b.col);
  const int32_t dy = std::abs(a.row - b.row);
  if (dx < dy) {
    const Coord lo = a.row < b.row ? a : b, hi = a.row < b.row ? b : a;
    const int32_t s = lo.col < hi.col ? 1 : -1;
    int32_t h = 2 * dx - dy, col = lo.col;
    for (int32_t row = lo.row; row <= hi.row; ++row) {
      const bool step = h >= 0;
      if (step) col += s;
      line.push_back({row, col});
      h += step ? 2 * (dx - dy) : 2 * dx;
    }
  } else {
    const Coord lo = a.col < b.col ? a : b, hi = a.col < b.col ? b : a;
    const int32_t s = lo.row <= hi.row ? 1 : -1;
    int32_t h = 2 * dy - dx, row = lo.row;
    for (int32_t col = lo.col; col <= hi.col; ++col) {
      // The test comes before the push, so a diagonal shifts at once: from (0, 0) to (2, 2), h
      // starts at 2 and the cells are (1, 0), (2, 1), (3, 2).
      const bool step = h >= 0;
      if (step) row += s;
      line.push_back({row, col});
      h += step ? 2 * (dy - dx) : 2 * dy;
    }
  }
  return line;
}

void RandomMapGenerator::DrawPassage(Room* roomA, Room* roomB, Coord a, Coord b) {
  const std::vector<Coord> line = PassageLine(a, b);
  std::vector<Coord> passage;
  for (Coord t : line)
    if (Inside(t.row, t.col)) heightMap[t.row][t.col] = 1;
  // Widen by the four side neighbours, which also joins the line to both rooms.
  for (Coord t : line) {
    for (int32_t dr = -1; dr <= 1; ++dr)
      for (int32_t dc = -1; dc <= 1; ++dc) {
        // Skips the four diagonal neighbours. A line can touch the border, so the map check is
        // needed, and Redraw relies on it when it indexes passage cells unchecked.
        if (dr * dr + dc * dc > 1 || !Inside(t.row + dr, t.col + dc)) continue;
        heightMap[t.row + dr][t.col + dc] = 1;
        passage.push_back({t.row + dr, t.col + dc});
      }
  }
  Room::ConnectRoom(roomA, roomB, a, b, passage);
  rc.AddPassage(passage);
}

// Drops open cells of no listed room, such as those beyond the budget or in an unlisted main room,
// unless a passage crosses them.
void RandomMapGenerator::Redraw() {
  heightMap.assign(rowCnt, std::vector<int32_t>(colCnt, 0));
  for (const Room* room : rc.rooms)
    for (Coord t : room->tiles) heightMap[t.row][t.col] = 1;
  for (const auto& passage : rc.passages)
    for (Coord t : passage) heightMap[t.row][t.col] = 1;
}

// ---- growth generator ------------------------------------------------------------------------

HeightMap RandomMapGenerator::GenerateHeightMapByCellCounting(int32_t cellCount, int32_t seed_) {
  rc.Clear();
  if (cellCount < 1 || cellCount > kMaxSide) {
    engine::Log::Warning("RandomMapGenerator: a growth map of side " + std::to_string(cellCount) + " is refused");
    rowCnt = colCnt = 0;
    heightMap.clear();
    return heightMap;
  }
  wantedMaxCellCnt = rowCnt = colCnt = cellCount;
  seed = seed_;
  rnd_.Seed(seed);
  heightMap.assign(rowCnt, std::vector<int32_t>(colCnt, 0));
  // The centre is never opened itself, so a 1 x 1 map has nothing to grow into.
  if (cellCount < 2) return heightMap;
  static constexpr Coord kSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  auto isEdge = [&](Coord t) {
    for (Coord s : kSteps) {
      const Coord n = t + s;
      if (Inside(n.row, n.col) && heightMap[n.row][n.col] == 0) return true;
    }
    return false;
  };
  // The centre seeds the frontier while still wall; it opens only if a step from a neighbour lands
  // on it.
  std::vector<Coord> frontier{{cellCount / 2, cellCount / 2}};
  int32_t opened = 0;
  while (opened < cellCount && !frontier.empty()) {
    const int32_t pick = rnd_.Next(0, static_cast<int32_t>(frontier.size()));
    const Coord n = frontier[pick] + kSteps[rnd_.Next(0, 4)];
    if (!Inside(n.row, n.col) || heightMap[n.row][n.col] != 0) continue;
    heightMap[n.row][n.col] = 1;
    ++opened;
    if (isEdge(n)) frontier.push_back(n);
    // `pick` is an index, not a reference, because the push above may move the vector's storage.
    // The cell just opened may have been the last wall beside it.
    if (!isEdge(frontier[pick])) frontier.erase(frontier.begin() + pick);
  }
  return heightMap;
}
