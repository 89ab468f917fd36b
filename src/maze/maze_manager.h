// The maze built from an open/wall image: every open image cell becomes a room tile, the gap
// between two neighbouring open cells a removable wall, and a ring of fixed border tiles
// surrounds it all. A seeded carving opens a spanning maze through the walls and records the
// dead ends, nearest to its start first. The manager converts between tiles and world
// positions (rows run down the screen) and finds paths: the corridor run to the next
// crossroad and an A* search.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"
#include "maze/maze_tile.h"

using MazeImage = std::vector<std::vector<int32_t>>;  // [row][column]; non-zero is open

class MazeManager {
 public:
  // Image sides above this are refused (an empty maze and a log line).
  static constexpr int32_t kMaxImageSide = 256;
  // A corridor run ends once it holds more than this many tiles (a loop without crossroads).
  static constexpr int32_t kMaxRunTiles = 100;

  struct TileOrder {
    MazeTile* mazeTile = nullptr;
    int32_t langCount = 0;  // carving steps from the start
  };

  int32_t rowCnt = 0, colCnt = 0;
  float passageLength = 1, passageLengthHalf = 0.5f;
  float wallLength = 1, wallLengthHalf = 0.5f;
  float mazeWorldWidth = 0, mazeWorldWidthHalf = 0;
  float mazeWorldHeight = 0, mazeWorldHeightHalf = 0;
  std::vector<std::vector<MazeTile*>> tiles;  // [row][col]; null where no tile
  int32_t seed = 0;
  engine::Vec3 mazeGameObjectRootCenter;
  std::vector<MazeTile*> passageList;     // room tiles, then every wall carved open
  std::vector<MazeTile*> wallList, boderList;
  std::vector<MazeTile*> closedTileList;  // dead ends, nearest to the carving start first

  // Builds the tiles and carves them. An empty or oversized image gives an empty maze.
  const std::vector<std::vector<MazeTile*>>& GenerateMazeTileFromImage(const MazeImage& mazeImage, int32_t boderCount,
                                                                       float passageLength, float wallLength, int32_t seed);
  // A new world size of one grid step (the tiles stay).
  void SetPassageLength(float length);
  // Opens one wall beside each dead end toward another play tile, where there is one.
  void MakeNonStopPassage(int32_t randomSeed);

  MazeTile* GetStartTile() const { return closedTileList.empty() ? nullptr : closedTileList.front(); }
  bool IsValidCoord(int32_t row, int32_t col) const;
  bool IsValidCoord(Coord c) const { return IsValidCoord(c.row, c.col); }
  bool IsPlayCoord(int32_t row, int32_t col) const;
  // One walkable side neighbour, or all four sides border.
  bool IsColosedTile(int32_t row, int32_t col) const;
  // The world position of a tile: x runs with the column, y falls as the row grows.
  engine::Vec3 GetWorldPos(const MazeTile& tile) const { return GetWorldPos(tile.coord()); }
  engine::Vec3 GetWorldPos(Coord coord) const;
  Coord GetCoordFromPos(engine::Vec3 pos) const;
  MazeTile* GetTile(Coord coord) const { return IsValidCoord(coord) ? tiles[coord.row][coord.col] : nullptr; }
  MazeTile* GetTile(int32_t row, int32_t col) const { return IsValidCoord(row, col) ? tiles[row][col] : nullptr; }
  // Null when there are no passages; -1 draws from the global generator.
  MazeTile* GetRandomWalkingTile(int32_t seed) const;

  void GetWalkableNeighbors(const MazeTile& curTile, MazeNeighborTiles& neighborTiles) const;
  // Rebuilds curTile.walkableNeighbors (up, down, left, right).
  void GetWalkableNeighbors(MazeTile& curTile) const;
  // From `current` one way along the corridor to the next crossroad or dead end, both ends
  // included; only `current` when that way is closed.
  std::vector<MazeTile*> GetPathToNextCrossRoad(MazeTile* current, E_MazeDir dir);
  std::vector<MazeTile*> GetPathToNextCrossRoad(MazeTile* current, MazeTile* next);
  // A* from the target back to the start: the path runs start first and leaves the target
  // out. Nothing when the start cannot be reached. With justCount == 1 only counts the steps
  // into justCount and returns an empty path.
  std::optional<std::vector<MazeTile*>> GetPathAStarHeap(MazeTile* startTile, MazeTile* targetTile, int32_t& justCount,
                                                        int32_t maxHeapSize);
  int32_t MaxHeapSeen() const { return maxCount_; }

 private:
  std::vector<std::unique_ptr<MazeTile>> storage_;
  engine::Rng rnd_;
  int32_t boderCount_ = 1;
  int32_t maxCount_ = -1;
  uint32_t searchCount_ = 0;
  MazeDir dirs_;

  void AllockTile(const MazeImage& mapImage, int32_t boderCount);
  void GeneratePathByOrder();
  MazeTile* Step(const MazeTile& from, E_MazeDir dir, int32_t steps) const;
};
