#include "board/board_cells.h"

#include <algorithm>
#include <bit>

#include "board/board_item_word.h"

using engine::Vec3Int;

namespace {

uint64_t Bit(int i) { return uint64_t{1} << i; }
// Bits lo .. hi, both included (empty when hi < lo).
uint64_t Span(int lo, int hi) { return hi < lo ? 0 : (~uint64_t{0} >> (63 - hi)) & (~uint64_t{0} << lo); }
// The cells a straight leg from `from` (not itself) to `to` (included) passes.
uint64_t Leg(int from, int to) { return to > from ? Span(from + 1, to) : Span(to, from - 1); }
// ceil(d / 2) for a whole number d: -3 -> -1, -1 -> 0, 1 -> 1, 3 -> 2.
int CeilHalf(int d) { return d >= 0 ? (d + 1) / 2 : -((-d) / 2); }

// The free run of `blocked` around position p (p itself not looked at), as the interval of
// the first blocked positions on either side: [below, above]; -1 and `limit` when none.
struct Run {
  int below, above;
};
Run RunAround(uint64_t blocked, int p, int limit) {
  const uint64_t up = blocked & (~uint64_t{0} << p << 1);
  const uint64_t down = blocked & (Bit(p) - 1);
  return {down ? 63 - std::countl_zero(down) : -1, up ? std::countr_zero(up) : limit};
}

}  // namespace

void BoardCells::Reset(int rows, int cols) {
  rows_ = std::clamp(rows, 0, kMaxSide);
  cols_ = std::clamp(cols, 0, kMaxSide);
  std::fill(std::begin(seq_), std::end(seq_), -1);
  std::fill(std::begin(slot_), std::end(slot_), int16_t{-1});
  std::fill(std::begin(rowBlocked_), std::end(rowBlocked_), 0);
  std::fill(std::begin(colBlocked_), std::end(colBlocked_), 0);
  std::fill(std::begin(rowUsed_), std::end(rowUsed_), 0);
  usedWithoutWord_ = 0;
  std::fill(std::begin(isWord_), std::end(isWord_), true);
  ClearContent();
}

void BoardCells::ClearContent() {
  for (int y = 0; y < rows_; ++y) {
    std::fill(seq_ + Index(0, y), seq_ + Index(cols_, y), -1);
    std::fill(slot_ + Index(0, y), slot_ + Index(cols_, y), int16_t{-1});
  }
  pairs_.clear();
  strays_ = 0;
  sharedSeq_ = false;
  usedWithoutWord_ = 0;
  for (int y = 0; y < rows_; ++y) usedWithoutWord_ += std::popcount(rowUsed_[y]);
}

// ---- occupancy ------------------------------------------------------------------------------

void BoardCells::SetState(int index, E_BoardItemState state) {
  const int x = X(index), y = Y(index);
  Count(index, -1);
  const bool blocked = state != E_BoardItemState::Empty, used = state == E_BoardItemState::Used;
  rowBlocked_[y] = (rowBlocked_[y] & ~Bit(x)) | (blocked ? Bit(x) : 0);
  colBlocked_[x] = (colBlocked_[x] & ~Bit(y)) | (blocked ? Bit(y) : 0);
  rowUsed_[y] = (rowUsed_[y] & ~Bit(x)) | (used ? Bit(x) : 0);
  Count(index, +1);
}

bool BoardCells::Blank() const {
  for (int y = 0; y < rows_; ++y)
    if (rowBlocked_[y]) return false;
  for (const Pair& p : pairs_)
    if (p.InUse()) return false;
  return strays_ == 0;
}

// ---- content --------------------------------------------------------------------------------

void BoardCells::Count(int index, int sign) {
  if (seq_[index] == -1) usedWithoutWord_ += Used(index) ? sign : 0;
  else if (slot_[index] < 0) strays_ += sign;
}

void BoardCells::Detach(int index) {
  const int s = slot_[index];
  if (s < 0) return;
  Pair& p = pairs_[static_cast<size_t>(s)];
  p.cell[isWord_[index] ? 0 : 1] = kNoCell;
  slot_[index] = -1;
  if (!p.InUse() && sharedSeq_) CheckSharedSeq();
}

void BoardCells::Attach(int index) {
  const int32_t seq = seq_[index];
  if (seq == -1) return;
  const int side = isWord_[index] ? 0 : 1;
  int free = -1;
  for (int s = 0; s < PairCount(); ++s) {
    Pair& p = pairs_[static_cast<size_t>(s)];
    if (!p.InUse()) {
      if (free < 0) free = s;
    } else if (p.seq == seq) {
      if (p.cell[side] != kNoCell) return;  // that side is taken: the cell stays a stray
      p.cell[side] = static_cast<int16_t>(index);
      slot_[index] = static_cast<int16_t>(s);
      return;
    }
  }
  if (free < 0) {
    free = PairCount();
    pairs_.emplace_back();
  }
  Pair& p = pairs_[static_cast<size_t>(free)];
  p.seq = seq;
  p.cell[side] = static_cast<int16_t>(index);
  slot_[index] = static_cast<int16_t>(free);
}

void BoardCells::SetContent(int index, int32_t seq, bool isWord) {
  if (seq_[index] == seq && isWord_[index] == isWord) return;
  Count(index, -1);
  Detach(index);
  seq_[index] = seq;
  isWord_[index] = isWord;
  Attach(index);
  Count(index, +1);
  // A stray of the same word may now have a free side to take.
  if (strays_ > 0)
    for (int i = 0; i < Index(0, rows_); ++i)
      if (X(i) < cols_ && slot_[i] < 0 && seq_[i] != -1) {
        Count(i, -1);
        Attach(i);
        Count(i, +1);
      }
}

void BoardCells::SwapContent(int a, int b) {
  if (a == b) return;
  Count(a, -1);
  Count(b, -1);
  const int sa = slot_[a], sb = slot_[b];
  if (sa >= 0) pairs_[static_cast<size_t>(sa)].cell[isWord_[a] ? 0 : 1] = static_cast<int16_t>(b);
  if (sb >= 0) pairs_[static_cast<size_t>(sb)].cell[isWord_[b] ? 0 : 1] = static_cast<int16_t>(a);
  std::swap(seq_[a], seq_[b]);
  std::swap(slot_[a], slot_[b]);
  std::swap(isWord_[a], isWord_[b]);
  Count(a, +1);
  Count(b, +1);
}

int BoardCells::DealPair(int32_t seq, int wordCell, int meanCell) {
  const int s = PairCount();
  for (const Pair& p : pairs_) sharedSeq_ = sharedSeq_ || (p.InUse() && p.seq == seq);
  Pair& p = pairs_.emplace_back();
  p.seq = seq;
  p.cell[0] = static_cast<int16_t>(wordCell);
  p.cell[1] = static_cast<int16_t>(meanCell);
  for (int c : {wordCell, meanCell}) {
    Count(c, -1);
    seq_[c] = seq;
    slot_[c] = static_cast<int16_t>(s);
    isWord_[c] = c == wordCell;
    Count(c, +1);
  }
  return s;
}

void BoardCells::CheckSharedSeq() {
  sharedSeq_ = false;
  for (size_t i = 0; i < pairs_.size() && !sharedSeq_; ++i)
    for (size_t j = i + 1; j < pairs_.size() && !sharedSeq_; ++j)
      sharedSeq_ = pairs_[i].InUse() && pairs_[j].InUse() && pairs_[i].seq == pairs_[j].seq;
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
// the rows from the first blocked cell below S to the first above (a leg into S stops short
// of the cell it turns at). Leg 2 is one masked test of a row word, or, when the run between
// the tiles is shorter than the rows in question, the OR of the column words it crosses.
namespace {

// The nearest clear line on each side of the middle, as its place in the search order.
struct Nearest {
  int place = 1 << 20;
  int line = 0;
  bool isRow = true;
};

// One kind of line: rows (`along` the row words, `across` the column words) or columns (the
// other way round). `fa`, `sa`: F's and S's place across the lines (their rows, for rows);
// `fb`, `sb`: along them.
template <bool kRows>
void NearestLine(const uint64_t* along, const uint64_t* across, int fa, int fb, int sa, int sb, int lines, int reachRows,
                 Nearest& best) {
  // S's own cell never blocks: `across[sb]` is the word through S and loses S's bit.
  auto acrossWord = [&](int b) { return b == sb ? across[b] & ~Bit(sa) : across[b]; };
  auto alongWord = [&](int l) { return l == sa ? along[l] & ~Bit(sb) : along[l]; };
  const Run r1 = RunAround(acrossWord(fb), fa, lines);
  const Run r3 = RunAround(acrossWord(sb), sa, lines);
  const int lo = std::max({r1.below + 1, r3.below, 0}), hi = std::min({r1.above - 1, r3.above, lines - 1});
  if (lo > hi) return;
  uint64_t clear = Span(lo, hi);
  if (fb != sb) {
    const uint64_t leg = Leg(fb, sb);
    if (hi - lo < std::abs(sb - fb)) {
      for (int l = lo; l <= hi; ++l)
        if (alongWord(l) & leg) clear &= ~Bit(l);
    } else {
      uint64_t crossed = 0;
      for (uint64_t m = leg; m; m &= m - 1) crossed |= acrossWord(std::countr_zero(m));
      clear &= ~crossed;
    }
  }
  const int middle = fa + CeilHalf(sa - fa);
  if (!kRows) clear &= Span(std::max(middle - reachRows, 0), std::min(middle + reachRows - 1, 63));
  const int kind = kRows ? 0 : 1;
  if (const uint64_t rising = clear & (~uint64_t{0} << middle)) {
    const int l = std::countr_zero(rising);
    if (const int place = 4 * (l - middle) + kind; place < best.place) best = {place, l, kRows};
  }
  if (const uint64_t falling = clear & (Bit(middle) - 1)) {
    const int l = 63 - std::countl_zero(falling);
    if (const int place = 4 * (middle - 1 - l) + 2 + kind; place < best.place) best = {place, l, kRows};
  }
}

}  // namespace

bool BoardCells::Connect(Vec3Int f, Vec3Int s, CornerPath* path) const {
  Nearest best;
  NearestLine<true>(rowBlocked_, colBlocked_, f.y, f.x, s.y, s.x, rows_, rows_, best);
  if (best.place > 0) NearestLine<false>(colBlocked_, rowBlocked_, f.x, f.y, s.x, s.y, cols_, rows_, best);
  if (best.place == Nearest().place) return false;
  if (path) {
    if (best.isRow) *path = CornerPath{f, Vec3Int{f.x, best.line, 0}, Vec3Int{s.x, best.line, 0}, s};
    else *path = CornerPath{f, Vec3Int{best.line, f.y, 0}, Vec3Int{best.line, s.y, 0}, s};
  }
  return true;
}
