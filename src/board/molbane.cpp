#include "board/molbane.h"

#include <algorithm>

#include "board/board_language.h"
#include "data/shuffle.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui/event_system.h"
#include "engine/world2d/world2d.h"

using engine::Vec3;
using engine::Vec3Int;

namespace {

constexpr int kMaxSide = 32;  // content rows or columns beyond this are refused

// ceil(d / 2) for a whole number d: -3 -> -1, -1 -> 0, 1 -> 1, 3 -> 2.
int CeilHalf(int d) { return d >= 0 ? (d + 1) / 2 : -((-d) / 2); }
int Sign(int v) { return (v > 0) - (v < 0); }

bool EraseFirst(std::vector<Vec3Int>& list, Vec3Int c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

void Molbane::Awake() {
  MonoSingletone<Molbane>::Awake();
  if (!IsFirst) return;
  grid = GetComponent<engine::Grid>();
  if (!P_BoardItemWord) P_BoardItemWord = engine::Resources::Load("IconHolder/BoardItemWord_New");
  if (!P_BoardItemWord) engine::Log::Warning("Molbane: no tile template \"IconHolder/BoardItemWord_New\"; tiles are made bare");
  if (lineRenderers.empty()) MakeLinePool();
}

// ---- building -------------------------------------------------------------------------------

bool Molbane::_GenerateBoard(int32_t rowCnt, int32_t colCnt, Vec3 cellSize, int32_t wanted, int32_t newSeed,
                             const TestWord& testword) {
  if (rowCnt < 2 || colCnt < 2 || rowCnt > kMaxSide || colCnt > kMaxSide || (rowCnt * colCnt) % 2 != 0) {
    engine::Log::Warningf("Molbane: board of ", rowCnt, " x ", colCnt,
                          " refused (each side 2 to 32 cells, an even cell count)");
    return false;
  }
  if (!grid) {
    engine::Log::Warning("Molbane: the board object has no grid; no board built");
    return false;
  }
  rowCount = rowCnt + 2;
  rowCountContent = rowCnt;
  colCount = colCnt + 2;
  colCountContent = colCnt;
  grid->cellSize = cellSize;
  wantedCardCount = wanted;

  ClearAndDestroy();

  boardItems = BoardItems(rowCount, colCount);
  words = testword;
  seed = newSeed;
  isValid_ = true;

  _GenerateBoardItem();

  if (eventSystemSource) currentEventSystem = eventSystemSource();
  else if (engine::EventSystem::current) currentEventSystem = engine::EventSystem::current;
  else currentEventSystem = this;  // no UI: the board stands in, nothing is ever "over UI"
  return true;
}

BoardItemWord* Molbane::MakeTile(Vec3Int cell) {
  if (!spareTiles_.empty()) {
    BoardItemWord* tile = spareTiles_.back();
    spareTiles_.pop_back();
    engine::GameObject* obj = tile->gameObject();
    obj->transform.localScale = tileScale_;
    obj->transform.SetPosition(grid->GetCellCenterWorld(cell));
    obj->transform.localRotation = 0;
    obj->SetActive(true);
    tile->isEnglishWord = true;  // as on a new tile (blanking leaves it alone)
    if (tile->collider) tile->collider->SetEnabled(true);
    if (tile->m_SpriteRendererBg) tile->m_SpriteRendererBg->SetEnabled(true);
    if (tile->m_SpriteRendererBgRect) tile->m_SpriteRendererBgRect->SetEnabled(true);
    return tile;
  }
  engine::GameObject* obj = P_BoardItemWord ? engine::Resources::Instantiate(P_BoardItemWord, gameObject()) : nullptr;
  BoardItemWord* tile = obj ? obj->GetComponent<BoardItemWord>() : nullptr;
  if (!tile) {
    if (obj) {
      engine::Log::Warning("Molbane: the tile template has no BoardItemWord; tiles are made bare");
      engine::GameObject::DestroyImmediate(obj);
    }
    obj = engine::GameObject::Create("BoardItemWord", gameObject());
    obj->AddComponent<engine::BoxCollider2D>()->size = {grid->cellSize.x, grid->cellSize.y};
    tile = obj->AddComponent<BoardItemWord>();
  }
  tileScale_ = obj->transform.localScale;
  obj->transform.SetPosition(grid->GetCellCenterWorld(cell));
  obj->transform.localRotation = 0;
  return tile;
}

void Molbane::_GenerateBoardItem() {
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < colCount; ++j) {
      const Vec3Int cell{j, i, 0};
      BoardItemWord* tile = MakeTile(cell);
      boardItems.At(i, j) = tile;
      tile->ClearOnly();
      tile->coord = cell;
      if (i > 0 && i < rowCount - 1 && j > 0 && j < colCount - 1) {
        emptyItemCoords.push_back(cell);
        continue;
      }
      tile->m_DisableCollider();
      if (tile->m_SpriteRendererBg) tile->m_SpriteRendererBg->SetEnabled(false);
      if (tile->m_SpriteRendererBgRect) tile->m_SpriteRendererBgRect->SetEnabled(false);
      tile->gameObject()->SetActive(false);
    }
  }
  FillContents(false);
}

// The fill: seeded placement of every word on a random pair of interior cells, then a
// simulated play-through. The first placed pair comes off first when it connects on the full
// board, and otherwise stays in play like the rest; then, while pairs remain and attempts
// last (5 x the tiles placed, counting from 2), the first connectable pair in the shuffled
// list of used cells comes off, or the remaining tiles are re-dealt. The removed cells are
// listed back in removal order and become Used again, so when the simulation empties the
// board the deal can be cleared in that order.
bool Molbane::FillContents(bool /*isPerfactMatching: no effect*/) {
  if (!isValid_) return false;
  rnd.emplace(seed);

  std::vector<Vec3Int> cells;
  cells.reserve(static_cast<size_t>(rowCountContent * colCountContent));
  for (int y = 1; y <= rowCount - 2; ++y)
    for (int x = 1; x <= colCount - 2; ++x) cells.push_back({x, y, 0});
  const int n = static_cast<int>(cells.size());
  const std::vector<int> order = Shuffle::_GenIndex(0, n - 1, n, &*rnd);
  if (n >= 2) {
    FirstWordCoord = cells[static_cast<size_t>(order[0])];
    FirstMeanCoord = cells[static_cast<size_t>(order[1])];
  }

  // Placement: cells are taken in the shuffled order; the empty list drops them in one pass.
  const int wordCount = words ? words->totalwordCnt() : 0;
  const int emptyBefore = static_cast<int>(emptyItemCoords.size());
  bool taken[(kMaxSide + 2) * (kMaxSide + 2)] = {};
  int k = 0, placed = 0;
  for (int w = 0; emptyBefore - k > 1 && w < wordCount && static_cast<int>(usedItemCoords.size()) < wantedCardCount;
       ++w) {
    const MyDicInfo* info = words->_GetMyDicInfo(w);
    if (!info) {
      engine::Log::Warningf("Molbane: word ", w, " of the round has no dictionary record; skipped");
      continue;
    }
    const Vec3Int a = cells[static_cast<size_t>(order[static_cast<size_t>(k)])];
    const Vec3Int b = cells[static_cast<size_t>(order[static_cast<size_t>(k + 1)])];
    if (ItemAt(a)->m_State != E_BoardItemState::Empty || ItemAt(b)->m_State != E_BoardItemState::Empty) {
      engine::Log::Warning("Molbane: fill on a board that is already dealt; placement stopped");
      break;
    }
    taken[a.y * colCount + a.x] = taken[b.y * colCount + b.x] = true;
    usedItemCoords.push_back(a);
    usedItemCoords.push_back(b);
    PlacePair(a, b, *info, false);
    k += 2;
    ++placed;
  }
  emptyItemCoords.erase(std::remove_if(emptyItemCoords.begin(), emptyItemCoords.end(),
                                       [&](Vec3Int c) { return taken[c.y * colCount + c.x]; }),
                        emptyItemCoords.end());

  // Simulated play.
  const int capacity = static_cast<int>(usedItemCoords.size());
  simRemoved_.clear();
  // Tested on the full board: re-deals only move contents between occupied cells, so the
  // dealt board is just as full when the player takes this pair off first.
  std::optional<CornerPath> firstPath;
  if (placed > 0 && MatchCheck(ItemAt(FirstWordCoord), ItemAt(FirstMeanCoord), firstPath)) {
    for (Vec3Int c : {FirstWordCoord, FirstMeanCoord}) {
      ItemAt(c)->m_State = E_BoardItemState::Empty;
      simRemoved_.push_back(c);
      EraseFirst(usedItemCoords, c);
    }
  }
  InterMingle(&*rnd, false);
  Shuffle::Do(usedItemCoords, *rnd);
  lastFillRedeals = SimulatePlay(capacity);
  lastFillCleared = usedItemCoords.empty();
  for (Vec3Int c : simRemoved_) {
    usedItemCoords.push_back(c);
    ItemAt(c)->m_State = E_BoardItemState::Used;
  }
  for (Vec3Int c : usedItemCoords) ItemAt(c)->RenderLabel();
  return true;
}

void Molbane::ClearContents() {
  emptyItemCoords.clear();
  usedItemCoords.clear();
  selectedItems.clear();
  hintList.clear();
  for (int y = 1; y < rowCount - 1; ++y) {
    for (int x = 1; x < colCount - 1; ++x) {
      if (BoardItemWord* t = boardItems.At(y, x)) {
        t->ClearOnly();
        t->coord = {x, y, 0};
      }
      emptyItemCoords.push_back({x, y, 0});
    }
  }
}

void Molbane::Item_Gen(Vec3Int a, Vec3Int b, const MyDicInfo& wordInfo) { PlacePair(a, b, wordInfo, true); }

// The meaning: on a Korean device one comma-separated piece of the Korean meanings, chosen by
// the engine's generator (pieces are not trimmed; an empty piece counts); elsewhere the word.
void Molbane::PlacePair(Vec3Int a, Vec3Int b, const MyDicInfo& info, bool render) {
  BoardItemWord* ta = ItemAt(a);
  BoardItemWord* tb = ItemAt(b);
  if (!ta || !tb) {
    engine::Log::Warning("Molbane: word placed outside the board; skipped");
    return;
  }
  std::string mean;
  if (BoardLanguage::device == engine::SystemLanguage::Korean) {
    const std::string& all = info.meanKorea;
    const int pieces = 1 + static_cast<int>(std::count(all.begin(), all.end(), ','));
    int pick = engine::Random::Range(0, pieces);
    size_t start = 0;
    while (pick-- > 0) start = all.find(',', start) + 1;
    const size_t end = all.find(',', start);
    mean = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
  } else {
    mean = info.id;
  }
  for (BoardItemWord* t : {ta, tb}) {
    t->word = info.id;
    t->mean = mean;
    t->seqNum = info.seqNum;
    t->isEnglishWord = t == ta;
    t->m_State = E_BoardItemState::Used;
    if (render) t->RenderLabel();
  }
}

void Molbane::InterMingleInternal(engine::Rng* generator) { InterMingle(generator, true); }

void Molbane::InterMingle(engine::Rng* generator, bool render) {
  std::vector<BoardItemWord*>& used = mingleTiles_;  // kept between calls: no allocation per re-deal
  used.clear();
  for (int y = 0; y < boardItems.Rows(); ++y)
    for (int x = 0; x < boardItems.Cols(); ++x)
      if (BoardItemWord* t = boardItems.At(y, x); t && t->m_State == E_BoardItemState::Used) used.push_back(t);
  if (generator) Shuffle::Do(used, *generator);
  else Shuffle::Do(used);
  const int count = static_cast<int>(used.size());
  const int swaps = count == 4 ? 1 : count / 2;
  for (int i = 0; i < swaps; ++i) {
    if (render) BoardItemWord::SwapItem(used[2 * i], used[2 * i + 1]);
    else BoardItemWord::SwapContent(used[2 * i], used[2 * i + 1]);
  }
}

void Molbane::ClearAndDestroy() {
  IsDrawLine = false;
  IsWating = false;  // an automatic removal cut off here never clears it itself
  lineRendererIndex = 0;
  for (engine::LineRenderer* line : lineRenderers)
    if (line) line->SetPositionCount(0);
  emptyItemCoords.clear();
  usedItemCoords.clear();
  selectedItems.clear();
  hintList.clear();
  // The player sees the board go; its tiles are switched off and wait for the next build.
  for (int y = 0; y < boardItems.Rows(); ++y)
    for (int x = 0; x < boardItems.Cols(); ++x)
      if (BoardItemWord* t = boardItems.At(y, x)) {
        t->ClearOnly();
        t->gameObject()->SetActive(false);
        spareTiles_.push_back(t);
      }
  DestroyClouds();
  StopAllCoroutines();
  boardItems = BoardItems();
  isValid_ = false;
}

// ---- centre ---------------------------------------------------------------------------------

std::optional<Vec3> Molbane::Get_ItemsCenterLocal() const {
  if (!isValid_ || !grid) return std::nullopt;
  const Vec3 a = grid->GetCellCenterLocal({0, 0, 0});
  const Vec3 b = grid->GetCellCenterLocal({colCount - 1, rowCount - 1, 0});
  return Vec3{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

std::optional<Vec3> Molbane::Get_ItemsCenterWorld() const {
  const std::optional<Vec3> local = Get_ItemsCenterLocal();
  if (!local) return std::nullopt;
  return transform().Position() + local->Scale(transform().LossyScale());
}

// ---- pairs and paths ------------------------------------------------------------------------

BoardItemWord* Molbane::ItemAt(Vec3Int cell) const {
  return boardItems.Holds(cell) ? boardItems.At(cell) : nullptr;
}

namespace {

// What the searches need of one cell, copied out of the tiles so that a board-wide scan reads
// one small array instead of chasing every tile object.
struct CellInfo {
  int32_t seq;
  E_BoardItemState state;
  bool isWord;
};
using CellGrid = CellInfo[(kMaxSide + 2) * (kMaxSide + 2)];

// A path leaving F vertically to row r, along row r to S's column, then vertically into S.
// `blocked(x, y)` tells a cell that is not Empty; S's own cell never blocks.
template <typename Blocked>
bool TryRow(Vec3Int f, Vec3Int s, int r, const Blocked& blocked, bool& firstBlocked) {
  auto stop = [&](int x, int y) { return !(x == s.x && y == s.y) && blocked(x, y); };
  for (int y = f.y, dy = Sign(r - f.y); y != r;)
    if (stop(f.x, y += dy)) return firstBlocked = true, false;
  for (int x = f.x, dx = Sign(s.x - f.x); x != s.x;)
    if (stop(x += dx, r)) return false;
  for (int y = r, dy = Sign(s.y - r); y != s.y;)
    if (stop(s.x, y += dy)) return false;
  return true;
}

// The same with the axes swapped: along F's row to column c, down column c, into S's row.
template <typename Blocked>
bool TryCol(Vec3Int f, Vec3Int s, int c, const Blocked& blocked, bool& firstBlocked) {
  auto stop = [&](int x, int y) { return !(x == s.x && y == s.y) && blocked(x, y); };
  for (int x = f.x, dx = Sign(c - f.x); x != c;)
    if (stop(x += dx, f.y)) return firstBlocked = true, false;
  for (int y = f.y, dy = Sign(s.y - f.y); y != s.y;)
    if (stop(c, y += dy)) return false;
  for (int x = c, dx = Sign(s.x - c); x != s.x;)
    if (stop(x += dx, s.y)) return false;
  return true;
}

// The search starts at the row and column halfway between the tiles (rounded up) and widens
// outwards in rounds: even rounds try the next row above the middle and then the next column
// to the right of it, odd rounds the next row below and column to the left. The first that
// connects wins, so the drawn path runs nearest the middle, rows before columns. A direction
// whose first leg is blocked while moving away from F can never open further out and is dropped.
template <typename Blocked>
bool Connect(Vec3Int f, Vec3Int s, int rowCount, int colCount, const Blocked& blocked, CornerPath* path) {
  int rowUp = f.y + CeilHalf(s.y - f.y), rowDown = rowUp - 1;
  int colUp = f.x + CeilHalf(s.x - f.x), colDown = colUp - 1;
  bool rowUpLive = true, rowDownLive = true, colUpLive = true, colDownLive = true;
  // Records the corners when asked for them; always reports a connection.
  auto viaRow = [&](int r) {
    if (path) *path = CornerPath{f, {f.x, r, 0}, {s.x, r, 0}, s};
    return true;
  };
  auto viaCol = [&](int c) {
    if (path) *path = CornerPath{f, {c, f.y, 0}, {c, s.y, 0}, s};
    return true;
  };
  for (int n = 0; n < 2 * rowCount; ++n) {
    bool b = false;
    if (n % 2 == 0) {
      if (rowUpLive && rowUp < rowCount) {
        if (TryRow(f, s, rowUp, blocked, b)) return viaRow(rowUp);
        if (b && rowUp - f.y > 0) rowUpLive = false;
      }
      ++rowUp;
      b = false;
      if (colUpLive && colUp < colCount) {
        if (TryCol(f, s, colUp, blocked, b)) return viaCol(colUp);
        if (b && colUp - f.x > 0) colUpLive = false;
      }
      ++colUp;
    } else {
      if (rowDownLive && rowDown >= 0) {
        if (TryRow(f, s, rowDown, blocked, b)) return viaRow(rowDown);
        if (b && rowDown - f.y <= 0) rowDownLive = false;
      }
      --rowDown;
      b = false;
      if (colDownLive && colDown >= 0) {
        if (TryCol(f, s, colDown, blocked, b)) return viaCol(colDown);
        if (b && colDown - f.x <= 0) colDownLive = false;
      }
      --colDown;
    }
    if (!rowUpLive && !rowDownLive && !colUpLive && !colDownLive) return false;
  }
  return false;
}

}  // namespace

bool Molbane::MatchCheck(const BoardItemWord* first, const BoardItemWord* second,
                         std::optional<CornerPath>& path) const {
  path.reset();
  if (!first || !second || first->seqNum != second->seqNum) return false;
  const Vec3Int f{first->coord.x, first->coord.y, 0}, s{second->coord.x, second->coord.y, 0};
  if (!boardItems.Holds(f) || !boardItems.Holds(s)) return false;
  auto blocked = [this](int x, int y) {
    const BoardItemWord* t = boardItems.At(y, x);
    return t && t->m_State != E_BoardItemState::Empty;
  };
  CornerPath found;
  if (!Connect(f, s, rowCount, colCount, blocked, &found)) return false;
  path = found;
  return true;
}

std::optional<std::vector<Vec3Int>> Molbane::PathToTile(const std::vector<Vec3Int>& path) {
  if (path.size() < 2) return std::nullopt;
  std::vector<Vec3Int> cells{path[0]};
  Vec3Int cur = path[0];
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec3Int p = path[i];
    const Vec3Int step{Sign(p.x - cur.x), Sign(p.y - cur.y), 0};
    while (cur.x != p.x || cur.y != p.y) {
      cur = {cur.x + step.x, cur.y + step.y, cur.z};
      cells.push_back(cur);
    }
  }
  return cells;
}

std::optional<std::vector<Vec3Int>> Molbane::PathToTile(const CornerPath& path) {
  return PathToTile(std::vector<Vec3Int>(path.begin(), path.end()));
}

namespace {

// Copies the board's cells into `cells` (row-major, `cols` wide).
void Snapshot(const BoardItems& items, CellGrid& cells) {
  for (int y = 0; y < items.Rows(); ++y)
    for (int x = 0; x < items.Cols(); ++x) {
      const BoardItemWord* t = items.At(y, x);
      cells[y * items.Cols() + x] =
          t ? CellInfo{t->seqNum, t->m_State, t->isEnglishWord} : CellInfo{-1, E_BoardItemState::Empty, true};
    }
}

// B is A's Used partner: same word, the other side.
bool Partners(const CellInfo& a, const CellInfo& b) {
  return b.state == E_BoardItemState::Used && b.seq == a.seq && b.isWord != a.isWord;
}

}  // namespace

// Both scans visit the interior in row-major order and pair each Used tile with the first
// later partner it connects to.
template <typename OnPair>
void Molbane::ScanPairs(OnPair&& onPair) const {
  if (boardItems.Empty()) return;
  CellGrid cells;
  Snapshot(boardItems, cells);
  const int cols = colCount, last = rowCount - 2, lastCol = colCount - 2;
  auto blocked = [&cells, cols](int x, int y) { return cells[y * cols + x].state != E_BoardItemState::Empty; };
  // The Used interior cells in row-major order: only they can pair.
  Vec3Int used[kMaxSide * kMaxSide];
  int count = 0;
  for (int y = 1; y <= last; ++y)
    for (int x = 1; x <= lastCol; ++x)
      if (cells[y * cols + x].state == E_BoardItemState::Used) used[count++] = {x, y, 0};
  for (int i = 0; i < count; ++i) {
    const CellInfo& a = cells[used[i].y * cols + used[i].x];
    for (int j = i + 1; j < count; ++j) {
      CornerPath path;
      if (Partners(a, cells[used[j].y * cols + used[j].x]) &&
          Connect(used[i], used[j], rowCount, colCount, blocked, &path)) {
        if (!onPair(used[i], used[j], path)) return;
        break;
      }
    }
  }
}

Molbane::TilePair Molbane::FindOnePair() const {
  TilePair found;
  ScanPairs([&](Vec3Int a, Vec3Int b, const CornerPath& path) {
    found = {ItemAt(a), ItemAt(b), path};
    return false;
  });
  return found;
}

int32_t Molbane::FindMatchingCountAll() const {
  int32_t count = 0;
  ScanPairs([&count](Vec3Int, Vec3Int, const CornerPath&) { return ++count, true; });
  return count;
}

namespace {

// The first connectable pair in list order, over a snapshot of the board.
Molbane::CellPair FirstPairInList(const BoardItems& items, const CellInfo* cells, const std::vector<Vec3Int>& list) {
  const int cols = items.Cols();
  auto blocked = [cells, cols](int x, int y) { return cells[y * cols + x].state != E_BoardItemState::Empty; };
  const size_t n = list.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3Int c1{list[i].x, list[i].y, 0};
    if (!items.Holds(c1)) continue;
    const CellInfo& a = cells[c1.y * cols + c1.x];
    for (size_t j = i + 1; j < n; ++j) {
      const Vec3Int c2{list[j].x, list[j].y, 0};
      if (items.Holds(c2) && Partners(a, cells[c2.y * cols + c2.x]) &&
          Connect(c1, c2, items.Rows(), items.Cols(), blocked, nullptr))
        return {true, c1, c2};
    }
  }
  return {};
}

}  // namespace

Molbane::CellPair Molbane::FindOnePair(const std::vector<Vec3Int>& usedItems) const {
  if (usedItems.size() < 2 || boardItems.Empty()) return {};
  CellGrid cells;
  Snapshot(boardItems, cells);
  return FirstPairInList(boardItems, cells, usedItems);
}

// The simulated play-through of a fill (see FillContents), on a snapshot kept in step with
// the tiles: a re-deal is the only change the snapshot has to be taken again for.
int Molbane::SimulatePlay(int capacity) {
  CellGrid cells;
  Snapshot(boardItems, cells);
  int redeals = 0;
  for (int attempts = 2; attempts < capacity * 5 && !usedItemCoords.empty();) {
    const CellPair pair = FirstPairInList(boardItems, cells, usedItemCoords);
    if (pair.found) {
      for (Vec3Int c : {pair.first, pair.second}) {
        ItemAt(c)->m_State = E_BoardItemState::Empty;
        cells[c.y * colCount + c.x].state = E_BoardItemState::Empty;
        EraseFirst(usedItemCoords, c);
        simRemoved_.push_back(c);
      }
    } else {
      InterMingle(&*rnd, false);
      Snapshot(boardItems, cells);
      ++attempts;
      ++redeals;
    }
  }
  return redeals;
}
