// One tile of the maze grid, the four directions, and the binary min-heap the path search
// keeps its open tiles in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/coord.h"

enum class E_MazeTileType : int32_t { DoNotUse = 0, UnUsed = 1, Passage = 2, Board = 3, Wall = 4, CloseTile = 5 };
enum class E_MazeDir : int32_t { Up = 0, Down = 1, Left = 2, Right = 3, Mid = 4 };

// Passage and CloseTile (dead end) tiles can be walked on.
constexpr bool IsWalkable(E_MazeTileType t) { return t == E_MazeTileType::Passage || t == E_MazeTileType::CloseTile; }

class MazeTile {
 public:
  int32_t col = 0, row = 0;
  E_MazeTileType type = E_MazeTileType::DoNotUse;
  float gCost = 0, hCost = 0;       // path-search costs
  MazeTile* parent = nullptr;       // path-search back link
  float weightValue = 0;
  std::vector<MazeTile*> walkableNeighbors;  // up, down, left, right; filled when first asked
  uint32_t closedSearch = 0;  // the path search that closed this tile last (a closed set without hashing)

  MazeTile() = default;
  MazeTile(int32_t row_, int32_t col_, E_MazeTileType type_) : col(col_), row(row_), type(type_) {}

  Coord coord() const { return {row, col}; }
  float fCost() const { return gCost + hCost; }
  int32_t HeapIndex() const { return heapIndex_; }
  void SetHeapIndex(int32_t i) { heapIndex_ = i; }
  // -1, 0 or 1 by fCost ascending.
  int CompareTo(const MazeTile& other) const { return fCost() < other.fCost() ? -1 : (fCost() > other.fCost() ? 1 : 0); }
  static bool IsSameCoord(const MazeTile& a, const MazeTile& b) { return a.row == b.row && a.col == b.col; }
  std::string ToString() const { return "( " + std::to_string(row) + " , " + std::to_string(col) + " )"; }

 private:
  int32_t heapIndex_ = 0;
};

struct MazeDir {
  E_MazeDir directions[4] = {E_MazeDir::Up, E_MazeDir::Down, E_MazeDir::Left, E_MazeDir::Right};

  // Down/Up by row first, then Right/Left by column; Mid for the same cell.
  static E_MazeDir DirFromTile(const MazeTile& start, const MazeTile& next);
  static E_MazeDir DirReverse(E_MazeDir dir);
  static Coord DirToCoord(E_MazeDir dir);  // (row, col) step
  // The facing as a turn in degrees (the maze is seen from above: Up 0, Right 90, Down 180, Left 270).
  static float DirToAngle(E_MazeDir dir);
};

struct MazeNeighborTiles {
  MazeTile* up = nullptr;
  MazeTile* down = nullptr;
  MazeTile* left = nullptr;
  MazeTile* right = nullptr;
  int32_t count = 0;
  void Clear() { *this = {}; }
};

// A binary min-heap of tiles by fCost with a fixed capacity; each tile knows its slot.
template <typename T>
class Heap {
 public:
  explicit Heap(int32_t maxHeapSize) : items_(maxHeapSize > 0 ? maxHeapSize : 0, nullptr) {}

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }
  // False (and nothing added) when the heap is full.
  bool Add(T* item) {
    if (count_ >= Capacity()) return false;
    item->SetHeapIndex(count_);
    items_[count_++] = item;
    SortUp(item);
    return true;
  }
  T* RemoveFirstItem() {
    if (count_ <= 0) return nullptr;
    T* first = items_.front();
    const size_t last = static_cast<size_t>(--count_);
    T* moved = items_[last];
    items_[last] = nullptr;
    if (last > 0) {
      Place(moved, 0);
      SortDown(moved);
    }
    return first;
  }
  void UpdateItem(T* item) { SortUp(item); }
  bool Contains(const T* item) const {
    const int32_t i = item->HeapIndex();
    return i >= 0 && i < count_ && items_[i] == item;
  }

 private:
  std::vector<T*> items_;
  int32_t count_ = 0;

  // Works on slots; each moved item learns its new slot.
  void Place(T* item, size_t slot) {
    items_[slot] = item;
    item->SetHeapIndex(static_cast<int32_t>(slot));
  }
  void SortUp(T* item) {
    size_t i = static_cast<size_t>(item->HeapIndex());
    while (i > 0) {
      const size_t up = (i - 1) / 2;
      T* parent = items_[up];
      if (item->CompareTo(*parent) >= 0) break;
      Place(parent, i);
      i = up;
    }
    Place(item, i);
  }
  void SortDown(T* item) {
    size_t i = static_cast<size_t>(item->HeapIndex());
    const size_t n = static_cast<size_t>(count_);
    while (true) {
      const size_t left = i * 2 + 1, right = left + 1;
      if (left >= n) break;
      size_t child = left;
      if (right < n && items_[left]->CompareTo(*items_[right]) > 0) child = right;
      if (item->CompareTo(*items_[child]) <= 0) break;
      Place(items_[child], i);
      i = child;
    }
    Place(item, i);
  }
};
