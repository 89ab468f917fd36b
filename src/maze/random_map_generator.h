// Cave maps for the maze mode: 1 is open, 0 is wall, indexed [row][column].
// `RandomMapGenerator` fills a map at random from a seed, smooths it ten times with the
// cellular rule (5+ wall neighbours: wall, 4: unchanged, 3 or fewer: open), finds the rooms
// (8-connected open regions) up to a cell budget, walls in the small ones, joins the rooms by
// passages along the shortest gaps (a spanning tree) and redraws the map from rooms and
// passages only. A second, simpler generator grows one open region from the centre.
// `RoomController` keeps the rooms and passages of the last generation.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "board/coord.h"
#include "engine/random.h"

using HeightMap = std::vector<std::vector<int32_t>>;  // [row][column]; 1 open, 0 wall

struct Room;

// One end of a passage between two rooms.
struct ConnectedRoomNode {
  Room* targetRoom = nullptr;
  Coord myTile;                     // this room's end of the passage
  Coord targetTile;                 // the other room's end
  std::vector<Coord> passageTiles;  // the same cells on both ends
  bool operator==(const ConnectedRoomNode& o) const {
    return targetRoom == o.targetRoom && myTile == o.myTile && targetTile == o.targetTile &&
           passageTiles == o.passageTiles;
  }
};

struct Room {
  int32_t Id = -1;                 // position in the controller's list when added
  bool bMainRoom = false;          // the largest room found so far
  int32_t minRoomTileCount = 4;
  Coord centerTileCoord;
  std::vector<Coord> tiles;        // in flood-fill order
  std::vector<Coord> edgeTiles;    // cells with a wall or the map's edge around them
  bool bConnectedMainRoom = false;
  std::vector<ConnectedRoomNode> connectedRoomNode;

  int32_t tilesCount() const { return static_cast<int32_t>(tiles.size()); }
  bool IsConnected() const { return !connectedRoomNode.empty(); }

  // Records the passage on both rooms, each side only once.
  static void ConnectRoom(Room* roomA, Room* roomB, Coord coordA, Coord coordB, const std::vector<Coord>& passageTiles);
  // A uniformly drawn edge cell; (0, 0) when the room has none.
  Coord GetRandomEdge(engine::Rng& rnd) const;
};

class RoomController {
 public:
  std::vector<Room*> rooms;
  Room* mainRoom = nullptr;
  int32_t minRoomTileCount = 4;
  int32_t roomTileCount = 0;       // cells of added rooms
  int32_t passageTileCount = 0;    // entries of added passages
  std::vector<std::vector<Coord>> passages;

  int32_t totalTileCount() const { return roomTileCount + passageTileCount; }

  void Clear();
  // Makes `room` the main room when it is the first or larger than the main room; an old main
  // room under the minimum size leaves the room list then. True when `room` became main.
  bool UpdateMainRoom(Room* room);
  void AddRoom(Room* room);
  void AddTile(Room* room, Coord addCoord);
  void RemoveTile(Room* room, Coord delCoord);
  void AddPassage(const std::vector<Coord>& passageCoords);
  Room* GetRandomRoom(engine::Rng& rnd) const;  // null when there is none
  // Owns a new empty room (every room a generation finds lives here until the next Clear).
  Room* NewRoom();

 private:
  std::vector<std::unique_ptr<Room>> owned_;
};

class RandomMapGenerator {
 public:
  // Sides above this are refused (an empty map and a log line): the room joining grows with
  // the square of the room count.
  static constexpr int32_t kMaxSide = 256;

  int32_t wantedMaxCellCnt = 0;
  int32_t rowCnt = 0, colCnt = 0;
  int32_t seed = 0;
  float fillRate = 0;
  HeightMap heightMap;
  RoomController rc;

  // The cave generator; `minHoldCount` has no effect. Sides below 1 or above kMaxSide give an
  // empty map.
  HeightMap GenerateHeightMapToQuad(int32_t cellCount, int32_t rowCount, int32_t colCount, int32_t seed,
                                    float fillRate, int32_t minHoldCount = 0);
  // The growth generator on a cellCount x cellCount map: opens cellCount cells, growing from
  // the centre. A side of 1 (no cell to grow into) opens nothing.
  HeightMap GenerateHeightMapByCellCounting(int32_t cellCount, int32_t seed);
  // The centre line of a passage from a to b, before widening (one cell per row or column
  // along the longer axis; the first cell already shifts when the first decision says so).
  static std::vector<Coord> PassageLine(Coord a, Coord b);

 private:
  engine::Rng rnd_;

  bool Inside(int32_t r, int32_t c) const { return r >= 0 && r < rowCnt && c >= 0 && c < colCnt; }
  void RandomFill();
  void Smooth();
  void DetectRooms();
  Room* FloodFill(Coord start, std::vector<std::vector<bool>>& visited);
  void ConnectRooms();
  void DrawPassage(Room* a, Room* b, Coord from, Coord to);
  void Redraw();
};
