// The board's rules written the plain way, for the equivalence tests: the connection test as
// a walk along each candidate path in the search order, the pair searches as double scans of
// the tiles, and the fill with its simulated play on the tiles themselves. They read and
// change only the tiles (never the board's occupancy words), so the board's own answers can
// be checked against them.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/board_language.h"
#include "board/molbane.h"
#include "data/shuffle.h"
#include "engine/random.h"

namespace oracle {

using engine::Vec3Int;

inline int CeilHalf(int d) { return d >= 0 ? (d + 1) / 2 : -((-d) / 2); }
inline int Sign(int v) { return (v > 0) - (v < 0); }

inline bool Blocked(const Molbane& b, int x, int y) {
  const BoardItemWord* t = b.ItemAt({x, y, 0});
  return t && t->m_State != E_BoardItemState::Empty;
}

// A path leaving F vertically to row r, along row r to S's column, then vertically into S.
inline bool TryRow(const Molbane& b, Vec3Int f, Vec3Int s, int r, bool& firstBlocked) {
  auto stop = [&](int x, int y) { return !(x == s.x && y == s.y) && Blocked(b, x, y); };
  for (int y = f.y, dy = Sign(r - f.y); y != r;)
    if (stop(f.x, y += dy)) return firstBlocked = true, false;
  for (int x = f.x, dx = Sign(s.x - f.x); x != s.x;)
    if (stop(x += dx, r)) return false;
  for (int y = r, dy = Sign(s.y - r); y != s.y;)
    if (stop(s.x, y += dy)) return false;
  return true;
}

inline bool TryCol(const Molbane& b, Vec3Int f, Vec3Int s, int c, bool& firstBlocked) {
  auto stop = [&](int x, int y) { return !(x == s.x && y == s.y) && Blocked(b, x, y); };
  for (int x = f.x, dx = Sign(c - f.x); x != c;)
    if (stop(x += dx, f.y)) return firstBlocked = true, false;
  for (int y = f.y, dy = Sign(s.y - f.y); y != s.y;)
    if (stop(c, y += dy)) return false;
  for (int x = c, dx = Sign(s.x - c); x != s.x;)
    if (stop(x += dx, s.y)) return false;
  return true;
}

// Rounds widening from the middle row and column, rows before columns, rising before falling;
// a direction whose first leg is blocked moving away from F is dropped.
inline bool Connect(const Molbane& b, Vec3Int f, Vec3Int s, CornerPath* path) {
  const int rowCount = b.rowCount, colCount = b.colCount;
  int rowUp = f.y + CeilHalf(s.y - f.y), rowDown = rowUp - 1;
  int colUp = f.x + CeilHalf(s.x - f.x), colDown = colUp - 1;
  bool rowUpLive = true, rowDownLive = true, colUpLive = true, colDownLive = true;
  auto viaRow = [&](int r) { return path ? (*path = CornerPath{f, {f.x, r, 0}, {s.x, r, 0}, s}, true) : true; };
  auto viaCol = [&](int c) { return path ? (*path = CornerPath{f, {c, f.y, 0}, {c, s.y, 0}, s}, true) : true; };
  for (int n = 0; n < 2 * rowCount; ++n) {
    bool blocked = false;
    if (n % 2 == 0) {
      if (rowUpLive && rowUp < rowCount) {
        if (TryRow(b, f, s, rowUp, blocked)) return viaRow(rowUp);
        if (blocked && rowUp - f.y > 0) rowUpLive = false;
      }
      ++rowUp;
      blocked = false;
      if (colUpLive && colUp < colCount) {
        if (TryCol(b, f, s, colUp, blocked)) return viaCol(colUp);
        if (blocked && colUp - f.x > 0) colUpLive = false;
      }
      ++colUp;
    } else {
      if (rowDownLive && rowDown >= 0) {
        if (TryRow(b, f, s, rowDown, blocked)) return viaRow(rowDown);
        if (blocked && rowDown - f.y <= 0) rowDownLive = false;
      }
      --rowDown;
      blocked = false;
      if (colDownLive && colDown >= 0) {
        if (TryCol(b, f, s, colDown, blocked)) return viaCol(colDown);
        if (blocked && colDown - f.x <= 0) colDownLive = false;
      }
      --colDown;
    }
    if (!rowUpLive && !rowDownLive && !colUpLive && !colDownLive) return false;
  }
  return false;
}

inline bool MatchCheck(const Molbane& b, const BoardItemWord* first, const BoardItemWord* second,
                       std::optional<CornerPath>& path) {
  path.reset();
  if (!first || !second || first->seqNum != second->seqNum) return false;
  const Vec3Int f{first->coord.x, first->coord.y, 0}, s{second->coord.x, second->coord.y, 0};
  if (!b.ItemAt(f) || !b.ItemAt(s)) return false;
  CornerPath found;
  if (!Connect(b, f, s, &found)) return false;
  path = found;
  return true;
}

inline bool Partners(const BoardItemWord* a, const BoardItemWord* b) {
  return b->m_State == E_BoardItemState::Used && b->seqNum == a->seqNum && b->isEnglishWord != a->isEnglishWord;
}

// Every interior Used tile in row-major order with the first later partner it connects to.
template <typename OnPair>
void ScanPairs(const Molbane& b, OnPair&& onPair) {
  std::vector<const BoardItemWord*> used;
  for (int y = 1; y < b.rowCount - 1; ++y)
    for (int x = 1; x < b.colCount - 1; ++x)
      if (const BoardItemWord* t = b.ItemAt({x, y, 0}); t->m_State == E_BoardItemState::Used) used.push_back(t);
  for (size_t i = 0; i < used.size(); ++i)
    for (size_t j = i + 1; j < used.size(); ++j) {
      CornerPath path;
      if (Partners(used[i], used[j]) && Connect(b, used[i]->coord, used[j]->coord, &path)) {
        if (!onPair(used[i], used[j], path)) return;
        break;
      }
    }
}

inline int FindMatchingCountAll(const Molbane& b) {
  int count = 0;
  ScanPairs(b, [&](const BoardItemWord*, const BoardItemWord*, const CornerPath&) { return ++count, true; });
  return count;
}

struct Found {
  const BoardItemWord* first = nullptr;
  const BoardItemWord* second = nullptr;
  std::optional<CornerPath> path;
};
inline Found FindOnePair(const Molbane& b) {
  Found found;
  ScanPairs(b, [&](const BoardItemWord* x, const BoardItemWord* y, const CornerPath& p) {
    found = {x, y, p};
    return false;
  });
  return found;
}

inline Molbane::CellPair FindOnePair(const Molbane& b, const std::vector<Vec3Int>& list) {
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      const BoardItemWord* a = b.ItemAt(list[i]);
      const BoardItemWord* c = b.ItemAt(list[j]);
      if (a && c && Partners(a, c) && Connect(b, list[i], list[j], nullptr)) return {true, list[i], list[j]};
    }
  return {};
}

// ---- the fill, on the tiles -------------------------------------------------------------

inline void Redeal(Molbane& b, engine::Rng& rnd) {
  std::vector<BoardItemWord*> used;
  for (int y = 0; y < b.rowCount; ++y)
    for (int x = 0; x < b.colCount; ++x)
      if (BoardItemWord* t = b.ItemAt({x, y, 0}); t->m_State == E_BoardItemState::Used) used.push_back(t);
  Shuffle::Do(used, rnd);
  const size_t swaps = used.size() == 4 ? 1 : used.size() / 2;
  for (size_t i = 0; i < swaps; ++i) BoardItemWord::SwapContent(used[2 * i], used[2 * i + 1]);
}

inline void EraseFirst(std::vector<Vec3Int>& list, Vec3Int c) { list.erase(std::find(list.begin(), list.end(), c)); }

// The fill as first written: placement on the tiles (each Korean meaning piece drawn by the
// engine's generator as the word is placed), the first pair taken off when it connects, a
// re-deal, the shuffled list, then pairs taken off in list order or re-deals. On a blank board.
inline void Fill(Molbane& b) {
  b.rnd.emplace(b.seed);
  std::vector<Vec3Int> cells;
  for (int y = 1; y <= b.rowCount - 2; ++y)
    for (int x = 1; x <= b.colCount - 2; ++x) cells.push_back({x, y, 0});
  const int n = static_cast<int>(cells.size());
  const std::vector<int> order = Shuffle::_GenIndex(0, n - 1, n, &*b.rnd);
  b.FirstWordCoord = cells[static_cast<size_t>(order[0])];
  b.FirstMeanCoord = cells[static_cast<size_t>(order[1])];
  const int wordCount = b.words->totalwordCnt();
  const int emptyBefore = static_cast<int>(b.emptyItemCoords.size());
  int k = 0, placed = 0;
  for (int w = 0; emptyBefore - k > 1 && w < wordCount && static_cast<int>(b.usedItemCoords.size()) < b.wantedCardCount;
       ++w) {
    const MyDicInfo* info = b.words->_GetMyDicInfo(w);
    if (!info) continue;
    const Vec3Int c1 = cells[static_cast<size_t>(order[static_cast<size_t>(k)])];
    const Vec3Int c2 = cells[static_cast<size_t>(order[static_cast<size_t>(k + 1)])];
    EraseFirst(b.emptyItemCoords, c1);
    b.usedItemCoords.push_back(c1);
    EraseFirst(b.emptyItemCoords, c2);
    b.usedItemCoords.push_back(c2);
    std::string mean = info->id;
    if (BoardLanguage::device == engine::SystemLanguage::Korean) {
      const std::string& all = info->meanKorea;
      int pick = engine::Random::Range(0, 1 + static_cast<int>(std::count(all.begin(), all.end(), ',')));
      size_t start = 0;
      while (pick-- > 0) start = all.find(',', start) + 1;
      const size_t end = all.find(',', start);
      mean = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    for (Vec3Int c : {c1, c2}) {
      BoardItemWord* t = b.ItemAt(c);
      t->SetSeq(info->id, mean, info->seqNum, c == c1);
      t->SetState(E_BoardItemState::Used);
    }
    k += 2;
    ++placed;
  }
  const int capacity = static_cast<int>(b.usedItemCoords.size());
  std::vector<Vec3Int> removed;
  std::optional<CornerPath> firstPath;
  if (placed > 0 && MatchCheck(b, b.ItemAt(b.FirstWordCoord), b.ItemAt(b.FirstMeanCoord), firstPath)) {
    for (Vec3Int c : {b.FirstWordCoord, b.FirstMeanCoord}) {
      b.ItemAt(c)->SetState(E_BoardItemState::Empty);
      removed.push_back(c);
      EraseFirst(b.usedItemCoords, c);
    }
  }
  Redeal(b, *b.rnd);
  Shuffle::Do(b.usedItemCoords, *b.rnd);
  int redeals = 0;
  for (int attempts = 2; attempts < capacity * 5 && !b.usedItemCoords.empty();) {
    const Molbane::CellPair pair = FindOnePair(b, b.usedItemCoords);
    if (pair.found) {
      for (Vec3Int c : {pair.first, pair.second}) {
        b.ItemAt(c)->SetState(E_BoardItemState::Empty);
        EraseFirst(b.usedItemCoords, c);
        removed.push_back(c);
      }
    } else {
      Redeal(b, *b.rnd);
      ++attempts;
      ++redeals;
    }
  }
  b.lastFillRedeals = redeals;
  b.lastFillCleared = b.usedItemCoords.empty();
  for (Vec3Int c : removed) {
    b.usedItemCoords.push_back(c);
    b.ItemAt(c)->SetState(E_BoardItemState::Used);
  }
}

}  // namespace oracle
