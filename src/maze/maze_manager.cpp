/*
 * Turns an open/wall image into a grid of tiles, carves a maze through it, and answers position
 * and path questions about the result. Generation allocates the tiles, sizes the world, seeds the
 * generator and then carves, in that order, because each stage reads what an earlier one stored.
 * The tiles are owned by storage_, while the grid and the lists hold plain pointers into it. Path
 * queries share the neighbour lists cached on the tiles, so a change to tile types must clear
 * those lists.
 */
#include "maze/maze_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/shuffle.h"
#include "engine/log.h"

const std::vector<std::vector<MazeTile*>>& MazeManager::GenerateMazeTileFromImage(const MazeImage& mazeImage,
                                                                                int32_t boderCount, float passageLength_,
                                                                                float wallLength_, int32_t seed_) {
  // The old maze goes before the new image is checked, so a refused image leaves an empty maze
  // rather than the previous one. Clearing storage_ frees the tiles, and any MazeTile pointer a
  // caller kept from before is dangling from here on.
  passageList.clear();
  wallList.clear();
  boderList.clear();
  closedTileList.clear();
  tiles.clear();
  storage_.clear();
  rowCnt = colCnt = 0;
  const int32_t imageRows = static_cast<int32_t>(mazeImage.size());
  const int32_t imageCols = imageRows > 0 ? static_cast<int32_t>(mazeImage[0].size()) : 0;
  bool ragged = false;
  // AllockTile indexes each row by the width of the first one, so rows of differing length must be
  // turned away here.
  for (const auto& row : mazeImage) ragged = ragged || static_cast<int32_t>(row.size()) != imageCols;
  if (imageRows < 1 || imageCols < 1 || imageRows > kMaxImageSide || imageCols > kMaxImageSide || ragged ||
      boderCount < 0 || boderCount > 8) {
    engine::Log::Warning("MazeManager: an image of " + std::to_string(imageRows) + " x " + std::to_string(imageCols) +
                         " (border " + std::to_string(boderCount) + ") is refused");
    return tiles;
  }
  // This sets rowCnt and colCnt, from which SetPassageLength works out the world size, so the two
  // calls cannot be swapped.
  AllockTile(mazeImage, boderCount);
  SetPassageLength(passageLength_);
  wallLength = wallLength_;
  wallLengthHalf = wallLength / 2;
  seed = seed_;
  rnd_.Seed(seed);
  GeneratePathByOrder();
  return tiles;
}

void MazeManager::SetPassageLength(float length) {
  passageLength = length;
  passageLengthHalf = length / 2;
  mazeWorldWidth = static_cast<float>(colCnt) * length;
  mazeWorldWidthHalf = mazeWorldWidth / 2;
  mazeWorldHeight = static_cast<float>(rowCnt) * length;
  mazeWorldHeightHalf = mazeWorldHeight / 2;
}

void MazeManager::AllockTile(const MazeImage& image, int32_t b) {
  boderCount_ = b;
  const int32_t R = static_cast<int32_t>(image.size()), C = static_cast<int32_t>(image[0].size());
  // Rooms sit two grid steps apart with a gap between them, and the border is added on both sides.
  // A 3 x 4 image with border 1 gives 7 rows and 9 columns, and image cell (1, 2) lands on tile
  // (3, 5).
  rowCnt = 2 * R - 1 + 2 * b;
  colCnt = 2 * C - 1 + 2 * b;
  std::vector<std::vector<E_MazeTileType>> types(rowCnt, std::vector<E_MazeTileType>(colCnt, E_MazeTileType::DoNotUse));
  for (int32_t i = 0; i < R; ++i)
    for (int32_t j = 0; j < C; ++j) {
      if (image[i][j] == 0) continue;
      types[b + 2 * i][b + 2 * j] = E_MazeTileType::UnUsed;
      // Looking just down and right meets each pair of neighbouring open cells once. A gap becomes
      // a wall when both its cells are open, which the carving relies on.
      if (i + 1 < R && image[i + 1][j] != 0) types[b + 2 * i + 1][b + 2 * j] = E_MazeTileType::Wall;
      if (j + 1 < C && image[i][j + 1] != 0) types[b + 2 * i][b + 2 * j + 1] = E_MazeTileType::Wall;
    }
  if (b > 0) {
    const auto before = types;
    for (int32_t r = 0; r < rowCnt; ++r)
      for (int32_t c = 0; c < colCnt; ++c) {
        // Unused spots touching a room or wall, diagonals included, become border. This also fills
        // the spots between four rooms and the closed cells beside open ones. The ring is one tile
        // thick, so with a border of 2 the outermost rows and columns stay null.
        if (before[r][c] != E_MazeTileType::UnUsed && before[r][c] != E_MazeTileType::Wall) continue;
        for (int32_t dr = -1; dr <= 1; ++dr)
          for (int32_t dc = -1; dc <= 1; ++dc) {
            const int32_t nr = r + dr, nc = c + dc;
            if (nr < 0 || nc < 0 || nr >= rowCnt || nc >= colCnt) continue;
            if (types[nr][nc] == E_MazeTileType::DoNotUse) types[nr][nc] = E_MazeTileType::Board;
          }
      }
  }
  tiles.assign(rowCnt, std::vector<MazeTile*>(colCnt, nullptr));
  for (int32_t r = 0; r < rowCnt; ++r)
    for (int32_t c = 0; c < colCnt; ++c) {
      if (types[r][c] == E_MazeTileType::DoNotUse) continue;
      // Each tile has its own allocation, so the raw pointers in tiles and passageList stay valid
      // while storage_ grows.
      storage_.push_back(std::make_unique<MazeTile>(r, c, types[r][c]));
      tiles[r][c] = storage_.back().get();
      if (types[r][c] == E_MazeTileType::UnUsed) passageList.push_back(tiles[r][c]);
    }
}

MazeTile* MazeManager::Step(const MazeTile& from, E_MazeDir dir, int32_t steps) const {
  const Coord d = MazeDir::DirToCoord(dir);
  return GetTile(from.row + d.row * steps, from.col + d.col * steps);
}

void MazeManager::GeneratePathByOrder() {
  closedTileList.clear();
  if (passageList.empty()) return;
  // At this point passageList holds rooms and no carved walls yet, so the start is a room and
  // steps of 2 lead from room to room.
  MazeTile* start = passageList[rnd_.Next(0, static_cast<int32_t>(passageList.size()))];
  start->type = E_MazeTileType::Passage;
  std::vector<TileOrder> open{{start, 0}};
  std::vector<TileOrder> deadEnds;
  TileOrder current = open.front();
  // Each pass either carves into one new room or drops one tile from open, so the loop ends. A
  // room is entered only while UnUsed, which keeps the maze free of loops; rooms with no chain of
  // open cells to the start are left uncarved.
  while (!open.empty()) {
    Shuffle::Do(dirs_.directions, 4, rnd_);
    bool moved = false;
    for (E_MazeDir d : dirs_.directions) {
      MazeTile* target = Step(*current.mazeTile, d, 2);
      if (!target || target->type != E_MazeTileType::UnUsed) continue;
      // Needs no null check: a room two steps away from another room has a wall tile between them.
      MazeTile* between = Step(*current.mazeTile, d, 1);
      target->type = E_MazeTileType::Passage;
      between->type = E_MazeTileType::Passage;
      passageList.push_back(between);
      current = {target, current.langCount + 1};
      open.push_back(current);
      moved = true;
      break;
    }
    if (moved) continue;
    MazeTile* t = current.mazeTile;
    // A stuck tile has no uncarved room beside it, so its count of open sides is final and the
    // dead end can be judged now. The start itself may qualify, with a langCount of 0.
    if (IsColosedTile(t->row, t->col)) {
      t->type = E_MazeTileType::CloseTile;
      deadEnds.push_back(current);
    }
    open.erase(std::remove_if(open.begin(), open.end(), [&](const TileOrder& o) { return o.mazeTile == t; }), open.end());
    // Carving resumes from a random open tile, not the latest one, so branches can sprout anywhere
    // along the carved part.
    if (!open.empty()) current = open[rnd_.Next(0, static_cast<int32_t>(open.size()))];
  }
  // Stable, so dead ends at equal distance keep the order they were found in. GetStartTile hands
  // out the front of this list.
  std::stable_sort(deadEnds.begin(), deadEnds.end(),
                   [](const TileOrder& a, const TileOrder& b) { return a.langCount < b.langCount; });
  for (const TileOrder& o : deadEnds) closedTileList.push_back(o.mazeTile);
}

void MazeManager::MakeNonStopPassage(int32_t randomSeed) {
  engine::Rng rnd(randomSeed);
  MazeDir dirs;
  for (MazeTile* t : closedTileList) {
    Shuffle::Do(dirs.directions, 4, rnd);
    for (E_MazeDir d : dirs.directions) {
      MazeTile* beyond = Step(*t, d, 2);
      MazeTile* between = Step(*t, d, 1);
      // Requiring a Wall between keeps border tiles shut and skips the side that is already open.
      // The break below limits this to one opening per dead end.
      if (!beyond || !between || !IsWalkable(beyond->type) || between->type != E_MazeTileType::Wall) continue;
      between->type = E_MazeTileType::Passage;
      break;
    }
  }
  // Opened walls change who neighbours whom: the cached lists are rebuilt when next asked.
  for (auto& t : storage_) t->walkableNeighbors.clear();
}

bool MazeManager::IsValidCoord(int32_t row, int32_t col) const {
  // The range checks must come before the lookup, since they guard the indexing; a null entry is a
  // spot in the grid without a tile.
  return row >= 0 && col >= 0 && row < rowCnt && col < colCnt && tiles[row][col] != nullptr;
}

bool MazeManager::IsPlayCoord(int32_t row, int32_t col) const {
  return IsValidCoord(row, col) && IsWalkable(tiles[row][col]->type);
}

bool MazeManager::IsColosedTile(int32_t row, int32_t col) const {
  int walkable = 0, board = 0;
  static constexpr Coord kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (Coord s : kSides) {
    const MazeTile* n = GetTile(row + s.row, col + s.col);
    if (!n) continue;
    if (IsWalkable(n->type)) ++walkable;
    else if (n->type == E_MazeTileType::Board) ++board;
  }
  // The second case is a lone room ringed by border. Without a border its sides are null and count
  // for nothing, so such a room is not reported.
  return walkable == 1 || board == 4;
}

engine::Vec3 MazeManager::GetWorldPos(Coord coord) const {
  const engine::Vec3& c = mazeGameObjectRootCenter;
  // With 7 rows, 9 columns, a step of 1 and the centre at the origin, tile (0, 0) lies at x -4.5,
  // y 3.5 and tile (6, 8) at x 3.5, y -2.5. GetCoordFromPos inverts this formula, so change both
  // together.
  return {c.x + passageLength * static_cast<float>(coord.col) - mazeWorldWidthHalf,
          c.y + passageLength * static_cast<float>(rowCnt - coord.row) - mazeWorldHeightHalf, c.z};
}

Coord MazeManager::GetCoordFromPos(engine::Vec3 pos) const {
  const engine::Vec3& c = mazeGameObjectRootCenter;
  // nearbyint rounds halves to the even neighbour.
  const float row = std::nearbyint(static_cast<float>(rowCnt) - (pos.y + mazeWorldHeightHalf - c.y) / passageLength);
  // The result is not clamped: a position outside the maze gives a coordinate outside the grid,
  // which IsValidCoord can test. passageLength must not be zero.
  const float col = std::nearbyint((pos.x + mazeWorldWidthHalf - c.x) / passageLength);
  return {static_cast<int32_t>(row), static_cast<int32_t>(col)};
}

MazeTile* MazeManager::GetRandomWalkingTile(int32_t seed_) const {
  if (passageList.empty()) return nullptr;
  const int32_t n = static_cast<int32_t>(passageList.size());
  if (seed_ == -1) return passageList[engine::Random::Range(0, n)];
  // A local generator leaves the state of rnd_ and of the global one untouched.
  engine::Rng rnd(seed_);
  return passageList[rnd.Next(0, n)];
}

// Fills one slot per direction, null where the way is shut, and leaves the list cached on the tile
// alone.
void MazeManager::GetWalkableNeighbors(const MazeTile& cur, MazeNeighborTiles& out) const {
  out.Clear();
  auto take = [&](E_MazeDir d) -> MazeTile* {
    MazeTile* n = Step(cur, d, 1);
    if (!n || !IsWalkable(n->type)) return nullptr;
    ++out.count;
    return n;
  };
  out.up = take(E_MazeDir::Up);
  out.down = take(E_MazeDir::Down);
  out.left = take(E_MazeDir::Left);
  out.right = take(E_MazeDir::Right);
}

void MazeManager::GetWalkableNeighbors(MazeTile& cur) const {
  cur.walkableNeighbors.clear();
  for (E_MazeDir d : {E_MazeDir::Up, E_MazeDir::Down, E_MazeDir::Left, E_MazeDir::Right}) {
    MazeTile* n = Step(cur, d, 1);
    if (n && IsWalkable(n->type)) cur.walkableNeighbors.push_back(n);
  }
}

std::vector<MazeTile*> MazeManager::GetPathToNextCrossRoad(MazeTile* current, E_MazeDir dir) {
  std::vector<MazeTile*> path;
  if (!current) return path;
  path.push_back(current);
  MazeTile* next = Step(*current, dir, 1);
  if (!next || !IsWalkable(next->type)) return path;
  while (true) {
    // An empty list means not built yet. A tile with truly no open side is simply worked out again
    // at each visit.
    if (next->walkableNeighbors.empty()) GetWalkableNeighbors(*next);
    const auto& around = next->walkableNeighbors;
    if (around.size() != 2) {  // a crossroad, a dead end, or nothing around
      if (!around.empty()) path.push_back(next);
      return path;
    }
    path.push_back(next);
    // A corridor tile has two open sides; the one we did not come from leads on.
    MazeTile* following = around[0] == current ? around[1] : around[0];
    // Checked after the push, so a run holds at most 101 tiles. Without it a ring with no
    // crossroad would be walked forever.
    if (static_cast<int32_t>(path.size()) > kMaxRunTiles) return path;
    current = next;
    next = following;
  }
}

std::vector<MazeTile*> MazeManager::GetPathToNextCrossRoad(MazeTile* current, MazeTile* next) {
  if (!current || !next) return current ? std::vector<MazeTile*>{current} : std::vector<MazeTile*>{};
  return GetPathToNextCrossRoad(current, MazeDir::DirFromTile(*current, *next));
}

std::optional<std::vector<MazeTile*>> MazeManager::GetPathAStarHeap(MazeTile* startTile, MazeTile* targetTile,
                                                                   int32_t& justCount, int32_t maxHeapSize) {
  if (!startTile || !targetTile || !IsWalkable(startTile->type) || !IsWalkable(targetTile->type)) return std::nullopt;
  // Manhattan distance: on side steps of cost 1 it never overestimates, so the first time
  // the start is taken from the heap its path is a shortest one.
  auto estimate = [](const MazeTile& a, const MazeTile& b) {
    return static_cast<float>(std::abs(a.row - b.row) + std::abs(a.col - b.col));
  };
  // Every tile enters the heap at most once, so a heap as large as the maze never overflows.
  Heap<MazeTile> open(std::max<int32_t>(maxHeapSize, static_cast<int32_t>(storage_.size())));
  // A fresh number per search makes the closed marks of earlier searches stale without a pass over
  // all tiles.
  const uint32_t search = ++searchCount_;
  targetTile->gCost = 0;
  targetTile->hCost = estimate(*targetTile, *startTile);
  targetTile->parent = nullptr;
  open.Add(targetTile);
  while (open.Count() > 0) {
    MazeTile* cur = open.RemoveFirstItem();
    cur->closedSearch = search;
    if (cur == startTile) {
      std::vector<MazeTile*> path;
      int32_t steps = 0;
      // The search began at the target, so parent links lead from the start toward it and the path
      // needs no reversing. For a target three steps away the path holds the start and the two
      // tiles between. When start and target are the same tile it is empty, which differs from the
      // nullopt of an unreachable start.
      for (MazeTile* t = startTile; t && t != targetTile; t = t->parent) {
        path.push_back(t);
        ++steps;
      }
      // justCount is both request and result. A count of 1 left over from one call would ask the
      // next for counting again, so callers wanting a path must reset it; a failed search leaves
      // it unchanged.
      if (justCount == 1) {
        justCount = steps;
        return std::vector<MazeTile*>{};
      }
      return path;
    }
    if (cur->walkableNeighbors.empty()) GetWalkableNeighbors(*cur);
    for (MazeTile* n : cur->walkableNeighbors) {
      if (n->closedSearch == search) continue;
      const float g = cur->gCost + 1;  // side neighbours: a squared distance of 1
      const bool inHeap = open.Contains(n);
      // For a tile not in the heap, gCost may be left from an earlier search, so it is overwritten
      // whatever it says; the comparison matters for tiles already waiting.
      if (g < n->gCost || !inHeap) {
        n->gCost = g;
        n->hCost = estimate(*n, *startTile);
        n->parent = cur;
        if (inHeap) {
          open.UpdateItem(n);
        } else {
          open.Add(n);
          // Kept across searches for MaxHeapSeen. The target's own Add is not measured, so the
          // value stays -1 until some search adds a neighbour.
          maxCount_ = std::max(maxCount_, open.Count());
        }
      }
    }
  }
  return std::nullopt;
}
