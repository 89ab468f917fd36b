// What the board's searches read, kept beside the tile objects and in step with them: which
// cells are blocked (any state but Empty) and which are Used, as one bit word per row and one
// per column, and where the two tiles of each word lie. Every change of a tile's state or
// content reaches it (BoardItemWord tells the board it lies on), and the fill's simulated
// play-through runs on it alone.
//
// With those words the connection test needs no walk along a path: the lines a path may leave
// F or enter S through are the free runs around F and S (masks made with two bit scans each),
// the cross leg removes the lines blocked between the two tiles (an OR of the words it
// crosses, or one masked test per line), and the candidate that the search order reaches
// first is picked from the clear lines with a bit scan (see Connect). It is defined in this
// header: the pair searches and the fill's simulated play run it by the dozen.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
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
  static_assert(kStride == 64, "Y and X take the index apart as 6 bits of x");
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
  static int Y(int index) { return index >> 6; }  // index >= 0 (a shift: kStride is 64)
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
  // The occupancy words alone: what Occupy changes, kept aside while the fill's simulation
  // takes tiles off and put back afterwards.
  struct Occupancy {
    uint64_t rowBlocked[kMaxSide], colBlocked[kMaxSide], rowUsed[kMaxSide];
  };
  void SaveOccupancy(Occupancy& to) const {
    std::copy(rowBlocked_, rowBlocked_ + rows_, to.rowBlocked);
    std::copy(rowUsed_, rowUsed_ + rows_, to.rowUsed);
    std::copy(colBlocked_, colBlocked_ + cols_, to.colBlocked);
  }
  void RestoreOccupancy(const Occupancy& from) {
    std::copy(from.rowBlocked, from.rowBlocked + rows_, rowBlocked_);
    std::copy(from.rowUsed, from.rowUsed + rows_, rowUsed_);
    std::copy(from.colBlocked, from.colBlocked + cols_, colBlocked_);
  }
  // No cell is blocked and none holds a word.
  bool Blank() const;
  bool Blocked(int x, int y) const { return (rowBlocked_[y] >> x) & 1; }
  bool Used(int index) const { return (rowUsed_[Y(index)] >> X(index)) & 1; }
  uint64_t UsedRow(int y) const { return rowUsed_[y]; }

  // ---- content: the word (seqNum) and side a cell holds; seq -1 is no content
  void SetContent(int index, int32_t seq, bool isWord);
  // Exchanges the content of two cells (their states stay). `bothUsed`: the caller knows both
  // cells are Used.
  void SwapContent(int a, int b, bool bothUsed = false);
  // Content of a fresh deal, on cells without content: the next pair (numbered 0, 1, 2, ...
  // from the last Reset or ClearContent) on wordCell and meanCell. Returns its number.
  // `mayShare` false: the caller knows that no pair in use carries `seq` (nothing is checked).
  int DealPair(int32_t seq, int wordCell, int meanCell, bool mayShare = true);
  // Forgets every content and pair (states stay).
  void ClearContent();
  // The same on a Blank board: no cell holds content or is Used, only the pairs are left.
  void ForgetPairs() {
    pairs_.clear();
    strays_ = 0;
    sharedSeq_ = false;
    usedWithoutWord_ = 0;
  }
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
  // the first candidate in the search order that is clear. S's own cell never blocks. Without
  // `path` it stops at the first kind of line with a clear candidate.
  bool Connect(engine::Vec3Int f, engine::Vec3Int s, CornerPath* path) const;

 private:
  // The lines of one kind (rows: kRows; `along` their words, `across` the other kind's) whose
  // three legs are clear, as bits; `fa`, `sa`: F's and S's place across the lines, `fb`, `sb`:
  // along them. `middle` gets the line the search starts from.
  template <bool kRows>
  uint64_t ClearLines(const uint64_t* along, const uint64_t* across, int fa, int fb, int sa, int sb, int lines,
                      int& middle) const;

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

// ---- content --------------------------------------------------------------------------------

inline void BoardCells::Count(int index, int sign) {
  if (seq_[index] == -1) usedWithoutWord_ += Used(index) ? sign : 0;
  else if (slot_[index] < 0) strays_ += sign;
}

// Defined here, like SwapContent: a fill deals its pairs one by one.
inline int BoardCells::DealPair(int32_t seq, int wordCell, int meanCell, bool mayShare) {
  const int s = PairCount();
  if (mayShare) {
    bool shared = false;
    for (const Pair& p : pairs_) shared |= (p.seq == seq) & p.InUse();
    sharedSeq_ = sharedSeq_ || shared;
  }
  Pair& p = pairs_.emplace_back();
  p.seq = seq;
  p.cell[0] = static_cast<int16_t>(wordCell);
  p.cell[1] = static_cast<int16_t>(meanCell);
  for (int c : {wordCell, meanCell}) {
    Count(c, -1);  // a cell in a pair counts for nothing afterwards
    seq_[c] = seq;
    slot_[c] = static_cast<int16_t>(s);
    isWord_[c] = c == wordCell;
  }
  return s;
}

// Defined here: the re-deals of the fill's simulation swap the cells by the dozen.
inline void BoardCells::SwapContent(int a, int b, bool bothUsed) {
  if (a == b) return;
  // A cell's share of the counts depends on its content and on whether it is Used; when both
  // cells are alike in that, the swap only exchanges their shares (the re-deals swap Used cells).
  const bool recount = !bothUsed && Used(a) != Used(b);
  if (recount) {
    Count(a, -1);
    Count(b, -1);
  }
  const int sa = slot_[a], sb = slot_[b];
  if (sa >= 0) pairs_[static_cast<size_t>(sa)].cell[isWord_[a] ? 0 : 1] = static_cast<int16_t>(b);
  if (sb >= 0) pairs_[static_cast<size_t>(sb)].cell[isWord_[b] ? 0 : 1] = static_cast<int16_t>(a);
  std::swap(seq_[a], seq_[b]);
  std::swap(slot_[a], slot_[b]);
  std::swap(isWord_[a], isWord_[b]);
  if (recount) {
    Count(a, +1);
    Count(b, +1);
  }
}

// ---- connection -----------------------------------------------------------------------------

// The rule (molbane.h): a path through row r leaves F along F's column to row r (leg 1), runs
// along row r to S's column (leg 2) and enters S along S's column (leg 3); a path through
// column c is the same with the axes swapped. Candidates are tried in rounds k = 0, 1, ...:
// the k-th row at or above the middle row, the k-th column at or right of the middle column,
// the k-th row below it, the k-th column left of it (columns only up to `rows` rounds out),
// so candidate (k, kind) comes at place 4k + kind. A direction whose first leg is blocked is
// dropped by the written search, but every candidate beyond it is blocked too, so the first
// clear candidate in that order is the answer.
//
// Leg 1 is clear exactly for the rows inside the free run around F in its column; leg 3 for
// the rows from the first blocked cell below S to the first above, both included (a leg into
// S stops short of the cell it turns at, which leg 2 covers). Leg 2 takes away every row that
// one of the cells it crosses blocks.
namespace board_cells_detail {

inline uint64_t Bit(int i) { return uint64_t{1} << i; }

// The free run of `w` around bit p (p itself not looked at): the bits strictly between the
// nearest set bits below and above p, or, with kEnds, up to and including them.
template <bool kEnds>
inline uint64_t RunAround(uint64_t w, int p) {
  const uint64_t above = w & (~uint64_t{0} << p << 1);
  const uint64_t first = above & (~above + 1);  // nearest above alone; 0: none
  // The nearest below, one place up, over a sentinel at bit 0: its place + 1, or 0 when none
  // (the scan never sees a zero word, so it needs no test for one).
  const int nearestBelow = 63 - std::countl_zero(((w & (Bit(p) - 1)) << 1) | 1);
  uint64_t up = first - 1;                       // the bits below it; all: none
  uint64_t down = ~uint64_t{0} << nearestBelow;  // the bits above the nearest below
  if (kEnds) {
    up |= first;
    down |= down >> 1;
  }
  return up & down;
}

// ceil(d / 2) for a whole number d: -3 -> -1, -1 -> 0, 1 -> 1, 3 -> 2 (the shift rounds down).
inline int CeilHalf(int d) { return (d + 1) >> 1; }

// The search place of the nearest set bit at or above `middle` and of the nearest below it
// (kind 0: rows, 1: columns); a large number when there is none. Lines are below bit 34, so a
// sentinel bit beyond them stands for none and the scans never see a zero word.
constexpr int kNoPlace = 1 << 20;
inline int RisingPlace(uint64_t lines, int middle, int kind) {
  const int k = std::countr_zero((lines >> middle) | Bit(63));
  return k == 63 ? kNoPlace : 4 * k + kind;
}
inline int FallingPlace(uint64_t lines, int middle, int kind) {
  // Bit middle - 1 goes to bit 63; the sentinel lands at 63 - middle.
  const int k = std::countl_zero(((lines << 1) | 1) << (63 - middle));
  return k == middle ? kNoPlace : 4 * k + 2 + kind;
}

}  // namespace board_cells_detail

template <bool kRows>
inline uint64_t BoardCells::ClearLines(const uint64_t* along, const uint64_t* across, int fa, int fb, int sa, int sb,
                                       int lines, int& middle) const {
  using namespace board_cells_detail;
  middle = fa + CeilHalf(sa - fa);
  // S's own cell never blocks: the word across through S loses S's bit.
  const uint64_t acrossS = across[sb] & ~Bit(sa);
  const uint64_t acrossF = fb == sb ? acrossS : across[fb];
  uint64_t clear = RunAround<false>(acrossF, fa) & RunAround<true>(acrossS, sa) & (Bit(lines) - 1);
  if (!kRows && cols_ > rows_)  // else every column lies within `rows` rounds of any middle
    clear &= ~uint64_t{0} << std::max(middle - rows_, 0) & (Bit(std::min(middle + rows_, 63)) - 1);
  if (fb != sb && clear) {
    // Leg 2 crosses the lines between lo and hi and ends on S's line, which is acrossS.
    const int lo = std::min(fb, sb), hi = std::max(fb, sb);
    if (hi - lo <= 8 || hi - lo <= 64 - std::countl_zero(clear) - std::countr_zero(clear)) {
      uint64_t crossed = acrossS;
      for (int b = lo + 1; b < hi; ++b) crossed |= across[b];
      clear &= ~crossed;
    } else {  // fewer lines to test than words to cross
      const uint64_t leg = ((Bit(hi) - 1) & (~uint64_t{0} << lo << 1)) | Bit(sb);
      for (uint64_t m = clear; m; m &= m - 1) {
        const int l = std::countr_zero(m);
        if ((l == sa ? along[l] & ~Bit(sb) : along[l]) & leg) clear &= ~Bit(l);
      }
    }
  }
  return clear;
}

inline bool BoardCells::Connect(engine::Vec3Int f, engine::Vec3Int s, CornerPath* path) const {
  using namespace board_cells_detail;
  int rowMiddle = 0, colMiddle = 0;
  const uint64_t rows = ClearLines<true>(rowBlocked_, colBlocked_, f.y, f.x, s.y, s.x, rows_, rowMiddle);
  if (!path) return rows || ClearLines<false>(colBlocked_, rowBlocked_, f.x, f.y, s.x, s.y, cols_, colMiddle);
  const int rowRising = RisingPlace(rows, rowMiddle, 0), rowFalling = FallingPlace(rows, rowMiddle, 0);
  int best = std::min(rowRising, rowFalling);
  uint64_t cols = 0;
  int colRising = kNoPlace, colFalling = kNoPlace;
  if (best > 0) {  // place 0, the middle row, comes before every column
    cols = ClearLines<false>(colBlocked_, rowBlocked_, f.x, f.y, s.x, s.y, cols_, colMiddle);
    colRising = RisingPlace(cols, colMiddle, 1);
    colFalling = FallingPlace(cols, colMiddle, 1);
    best = std::min({best, colRising, colFalling});
  }
  if (best == kNoPlace) return false;
  // Place 4k + kind: bit 0 the kind (a column), bit 1 below the middle.
  const int k = best >> 2;
  const bool viaColumn = best & 1;
  const int middle = viaColumn ? colMiddle : rowMiddle;
  const int line = best & 2 ? middle - 1 - k : middle + k;
  using engine::Vec3Int;
  *path = viaColumn ? CornerPath{f, Vec3Int{line, f.y, 0}, Vec3Int{line, s.y, 0}, s}
                    : CornerPath{f, Vec3Int{f.x, line, 0}, Vec3Int{s.x, line, 0}, s};
  return true;
}
