/*
 * Keeps the occupancy bits, each cell's content and the list of pairs in agreement while single
 * cells change. A change first takes the cell's share out of strays_ and usedWithoutWord_, then
 * alters the cell, then adds its new share. Count reads the current bits, seq_ and slot_, so that
 * order is what keeps both totals exact.
 */
#include "board/board_cells.h"

#include <algorithm>
#include <bit>

#include "board/board_item_word.h"

using engine::Vec3Int;

namespace {

uint64_t Bit(int i) { return uint64_t{1} << i; }

}  // namespace

// The arrays are filled at full size, not just rows by cols, because ClearContent covers only the
// current board and skips even that when there are no pairs or strays. rowUsed_ is zeroed before
// that call, which counts from it.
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
  // Every cell with content is a stray or belongs to a pair in use; without those (a board
  // whose tiles were all blanked) there is nothing to forget cell by cell.
  const bool content = strays_ > 0 || std::any_of(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.InUse(); });
  if (content)
    for (int y = 0; y < rows_; ++y) {
      std::fill(seq_ + Index(0, y), seq_ + Index(cols_, y), -1);
      std::fill(slot_ + Index(0, y), slot_ + Index(cols_, y), int16_t{-1});
    }
  pairs_.clear();
  strays_ = 0;
  sharedSeq_ = false;
  usedWithoutWord_ = 0;
  // With all content gone, each Used cell is one without a word: a row word of binary 1011 adds 3.
  for (int y = 0; y < rows_; ++y)
    if (rowUsed_[y]) usedWithoutWord_ += std::popcount(rowUsed_[y]);
}

// ---- occupancy ------------------------------------------------------------------------------

void BoardCells::SetState(int index, E_BoardItemState state) {
  const int x = X(index), y = Y(index);
  // Must come before the bits change: a wordless cell going from Used to Empty gives back its 1
  // here and adds 0 at the end.
  Count(index, -1);
  const bool blocked = state != E_BoardItemState::Empty, used = state == E_BoardItemState::Used;
  rowBlocked_[y] = (rowBlocked_[y] & ~Bit(x)) | (blocked ? Bit(x) : 0);
  colBlocked_[x] = (colBlocked_[x] & ~Bit(y)) | (blocked ? Bit(y) : 0);
  rowUsed_[y] = (rowUsed_[y] & ~Bit(x)) | (used ? Bit(x) : 0);
  Count(index, +1);
}

bool BoardCells::Blank() const {
  // Everything looked at, without a branch per row or pair (a fill asks on a blank board).
  uint64_t blocked = 0;
  for (int y = 0; y < rows_; ++y) blocked |= rowBlocked_[y];
  bool inUse = false;
  for (const Pair& p : pairs_) inUse |= p.InUse();
  return blocked == 0 && !inUse && strays_ == 0;
}

// ---- content --------------------------------------------------------------------------------

void BoardCells::Detach(int index) {
  // Uses the old isWord_ to find the side to free, so SetContent calls this before it writes the
  // new content. The emptied pair stays in the list, which keeps the other cells' slot numbers
  // valid.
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
  // The whole list is searched for the word before a freed entry is used; stopping at the first
  // free one could give a word two pairs.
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
  // Besides saving work, this keeps an unchanged cell in its pair.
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
        // Takes the stray out of the total; the later Count adds it back only if Attach found its
        // side still taken.
        Count(i, -1);
        Attach(i);
        Count(i, +1);
      }
}

void BoardCells::CheckSharedSeq() {
  sharedSeq_ = false;
  // InUse is needed on both, since a freed pair keeps its old seq.
  for (size_t i = 0; i < pairs_.size() && !sharedSeq_; ++i)
    for (size_t j = i + 1; j < pairs_.size() && !sharedSeq_; ++j)
      sharedSeq_ = pairs_[i].InUse() && pairs_[j].InUse() && pairs_[i].seq == pairs_[j].seq;
}
