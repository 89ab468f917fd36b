// What the board's searches read, kept beside the tile objects and in step with them: which
// cells are blocked (any state but Empty) and which are Used, as one bit word per row and one
// per column, and where the two tiles of each word lie. Every change of a tile's state or
// content reaches it (BoardItemWord tells the board it lies on), and the fill's simulated
// play-through runs on it alone.
//
// With those words the connection test needs no walk along a path: the cells a path may leave
// F or enter S through are the free runs around F and S (two bit scans each), the cross leg
// is one masked test per row or column, and the candidate that the search order reaches first
// is picked from the clear ones with a bit scan (see Connect).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"

enum class E_BoardItemState : int32_t;

// Start, first corner, second corner, target; a corner may repeat its neighbour.
using CornerPath = std::array<engine::Vec3Int, 4>;

class BoardCells {
 public:
  static constexpr int kMaxSide = 34;  // cells a side, ring included
  static constexpr int kNoCell = -1;
  // A cell's index is y * kStride + x, so that its row and column are a shift and a mask away.
  static constexpr int kStride = 64;
  static constexpr int kIndices = kMaxSide * kStride;

  // Where the two tiles of one word lie: [0] its word tile, [1] its meaning tile (kNoCell: none).
  struct Pair {
    int32_t seq = -1;
    int16_t cell[2] = {kNoCell, kNoCell};
    bool InUse() const { return cell[0] != kNoCell || cell[1] != kNoCell; }
  };

  BoardCells() { Reset(0, 0); }
  // An empty board of `rows` x `cols` cells (each at most kMaxSide), without pairs.
  void Reset(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  static int Index(int x, int y) { return y * kStride + x; }
  static int X(int index) { return index & (kStride - 1); }
  static int Y(int index) { return index / kStride; }
  static engine::Vec3Int CellOf(int index) { return {X(index), Y(index), 0}; }

  // ---- occupancy
  void SetState(int index, E_BoardItemState state);
  // The same for a cell that holds a word, Used or Empty (the fill's simulation): three bits.
  void Occupy(int index, bool used) {
    const int x = X(index), y = Y(index);
    const uint64_t across = uint64_t{1} << x, down = uint64_t{1} << y;
    rowBlocked_[y] = used ? rowBlocked_[y] | across : rowBlocked_[y] & ~across;
    rowUsed_[y] = used ? rowUsed_[y] | across : rowUsed_[y] & ~across;
    colBlocked_[x] = used ? colBlocked_[x] | down : colBlocked_[x] & ~down;
  }
  // No cell is blocked and none holds a word.
  bool Blank() const;
  bool Blocked(int x, int y) const { return (rowBlocked_[y] >> x) & 1; }
  bool Used(int index) const { return (rowUsed_[Y(index)] >> X(index)) & 1; }
  uint64_t UsedRow(int y) const { return rowUsed_[y]; }

  // ---- content: the word (seqNum) and side a cell holds; seq -1 is no content
  void SetContent(int index, int32_t seq, bool isWord);
  // Exchanges the content of two cells (their states stay).
  void SwapContent(int a, int b);
  // Content of a fresh deal, on cells without content: the next pair (numbered 0, 1, 2, ...
  // from the last Reset or ClearContent) on wordCell and meanCell. Returns its number.
  int DealPair(int32_t seq, int wordCell, int meanCell);
  // Forgets every content and pair (states stay).
  void ClearContent();
  int SlotAt(int index) const { return slot_[index]; }
  int32_t SeqAt(int index) const { return seq_[index]; }
  bool IsWordAt(int index) const { return isWord_[index]; }
  const Pair& PairOf(int slot) const { return pairs_[static_cast<size_t>(slot)]; }
  int PairCount() const { return static_cast<int>(pairs_.size()); }
  // The cell of the other tile of the word at `index`; kNoCell when it has none.
  int PartnerOf(int index) const {
    const int s = slot_[index];
    return s < 0 ? kNoCell : pairs_[static_cast<size_t>(s)].cell[isWord_[index] ? 1 : 0];
  }
  // True while every word lies at most once as a word tile and once as a meaning tile and
  // every Used cell holds a word: then a tile's partner is PartnerOf, and the pair searches
  // may go pair by pair. Otherwise they scan the tiles as the rule is written.
  bool Regular() const { return strays_ == 0 && usedWithoutWord_ == 0 && !sharedSeq_; }

  // ---- connection
  // The connection test from F to S (see molbane.h, MatchCheck): true with the corner path of
  // the first candidate in the search order that is clear. S's own cell never blocks.
  bool Connect(engine::Vec3Int f, engine::Vec3Int s, CornerPath* path) const;

 private:
  void Detach(int index);  // the cell leaves its pair; a pair left without tiles is freed
  void Attach(int index);  // the cell joins the pair of its word (a new one when none); a stray when taken
  void Count(int index, int sign);  // the cell's share of strays_ and usedWithoutWord_
  void CheckSharedSeq();

  int rows_ = 0, cols_ = 0;
  uint64_t rowBlocked_[kMaxSide] = {};  // bit x of word y: cell (x, y) is not Empty
  uint64_t colBlocked_[kMaxSide] = {};  // bit y of word x: the same
  uint64_t rowUsed_[kMaxSide] = {};     // bit x of word y: cell (x, y) is Used
  int32_t seq_[kIndices];               // the cell's word, -1: none
  int16_t slot_[kIndices];              // the pair the cell belongs to, or -1
  bool isWord_[kIndices];               // the cell holds the word side
  std::vector<Pair> pairs_;
  int strays_ = 0;                      // cells with a word whose side of its pair was taken
  int usedWithoutWord_ = 0;             // Used cells with no word
  bool sharedSeq_ = false;              // two pairs in use carry the same word
};
