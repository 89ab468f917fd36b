#include "board/molbane.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "board/board_cursor.h"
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

int Sign(int v) { return (v > 0) - (v < 0); }

// a == b, without a library call for the short texts of words: eight bytes at a time, the
// last eight overlapping the ones before (shorter texts in two overlapping loads of four, or
// byte by byte).
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *p = a.data(), *q = b.data();
  auto load8 = [](const char* at) {
    uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
  };
  auto load4 = [](const char* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
  };
  if (n >= 8) {
    uint64_t diff = load8(p + n - 8) ^ load8(q + n - 8);
    for (size_t i = 0; i + 8 <= n; i += 8) diff |= load8(p + i) ^ load8(q + i);
    return diff == 0;
  }
  if (n >= 4) return ((load4(p) ^ load4(q)) | (load4(p + n - 4) ^ load4(q + n - 4))) == 0;
  // 1 to 3 bytes: the first, the middle and the last cover them all.
  return n == 0 || ((p[0] ^ q[0]) | (p[n / 2] ^ q[n / 2]) | (p[n - 1] ^ q[n - 1])) == 0;
}

// Shuffle::Do on the first n elements when only the first `front` are read afterwards: those
// come out the same, and the generator makes the same draws. Sattolo's step i settles place i
// and changes only places after it, so past `front` the draws are made and not used.
void ShuffleFront(int16_t* arr, int n, int front, engine::Rng& rnd) {
  int i = 0;
  for (; i < front && i + 1 < n; ++i) std::swap(arr[i], arr[rnd.Next(i + 1, n)]);
  for (; i + 1 < n; ++i) rnd.NextU32();  // what Next(i + 1, n) draws
}

}  // namespace

void Molbane::Awake() {
  MonoSingletone<Molbane>::Awake();
  if (!IsFirst) return;
  grid = GetComponent<engine::Grid>();
  if (!P_BoardItemWord) P_BoardItemWord = engine::Resources::Load("IconHolder/BoardItemWord_New");
  if (!P_BoardItemWord) engine::Log::Warning("Molbane: no tile template \"IconHolder/BoardItemWord_New\"; tiles are made bare");
  if (lineRenderers.empty()) MakeLinePool();
  if (!GetComponent<BoardCursor>()) gameObject()->AddComponent<BoardCursor>();  // keyboard play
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
  cells_.Reset(rowCount, colCount);
  interior_.clear();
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
    tile->SetIsEnglishWord(true);  // as on a new tile (blanking leaves it alone)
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
      tile->LayOn(&cells_, cells_.Index(j, i));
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
//
// Everything up to the end runs on the board's cells (positions, occupancy words and the
// pairs' places); the tiles get their words, meanings and states once, when the deal is done,
// and render their labels before the first frame that shows them.
bool Molbane::FillContents(bool /*isPerfactMatching: no effect*/) {
  if (!isValid_) return false;
  // A fill deals onto a blank interior: what an earlier deal left goes first.
  const bool blank = cells_.Blank();
  if (!blank) ClearContents();
  if (blank) cells_.ForgetPairs();  // nothing holds content: only the freed pairs are left
  else cells_.ClearContent();
  usedItemCoords.clear();
  rnd.emplace(seed);

  // The interior cells in row-major order, in a seeded random order (as Shuffle::_GenIndex).
  const int n = rowCountContent * colCountContent;
  if (static_cast<int>(interior_.size()) != n ||
      (n > 0 && interior_.back() != BoardCells::Index(colCountContent, rowCountContent))) {
    interior_.clear();
    interiorCells_.clear();
    for (int y = 1; y <= rowCountContent; ++y)
      for (int x = 1; x <= colCountContent; ++x) {
        interior_.push_back(static_cast<int16_t>(BoardCells::Index(x, y)));
        interiorCells_.push_back({x, y, 0});
      }
  }
  // Only the places the placement below can reach are read: the first two, and two for each
  // word placed while fewer than wantedCardCount tiles are (so at most wantedCardCount + 1).
  const int wordCount = words ? words->totalwordCnt() : 0;
  int reach = std::min(n, 2 * wordCount);
  if (wantedCardCount < reach) reach = std::max(wantedCardCount + 1, 0);
  int16_t order[kMaxSide * kMaxSide];
  std::copy(interior_.begin(), interior_.end(), order);
  ShuffleFront(order, n, std::max(reach, 2), *rnd);
  if (n >= 2) {
    FirstWordCoord = cells_.CellOf(order[0]);
    FirstMeanCoord = cells_.CellOf(order[1]);
  }

  // Placement: pair p (the p-th word placed) takes the cells order[2p] and order[2p + 1].
  const int emptyBefore = static_cast<int>(emptyItemCoords.size());
  const MyDicInfo* dealt[kMaxSide * kMaxSide / 2];
  int placed = 0;
  uint64_t seqSeen[4] = {};  // bit seq & 255: a pair of this deal has a seq with that low byte
  const std::vector<MyDicInfo>* records = wordCount > 0 ? &words->Words() : nullptr;
  for (int w = 0; emptyBefore - 2 * placed > 1 && w < wordCount && 2 * placed < wantedCardCount; ++w) {
    // As TestWord::_GetMyDicInfo(w), with the list looked up once.
    const size_t position = static_cast<size_t>(words->_wordsIndexs[static_cast<size_t>(w)]);
    const MyDicInfo* info = position < records->size() ? &(*records)[position] : nullptr;
    if (!info) {
      engine::Log::Warningf("Molbane: word ", w, " of the round has no dictionary record; skipped");
      continue;
    }
    const int a = order[2 * placed], b = order[2 * placed + 1];
    // The board's pairs are this deal's alone: a seq can only repeat one of them when its low
    // eight bits repeat theirs, so only then does DealPair look for it.
    const uint64_t bit = uint64_t{1} << (info->seqNum & 63);
    uint64_t& seen = seqSeen[(info->seqNum >> 6) & 3];
    cells_.DealPair(info->seqNum, a, b, seen & bit);
    seen |= bit;
    cells_.Occupy(a, true);
    cells_.Occupy(b, true);
    dealt[placed++] = info;
  }
  // The cells just dealt leave the empty list, which keeps its order (and takes no branch per
  // cell). After a clear it is the interior in row-major order: then it is written again from
  // the rows' occupancy, and on a board that was blank, where the dealt cells are the only
  // Used ones, those are collected on the way, in the same order, for the re-deal below.
  const int capacity = 2 * placed;
  int16_t dealtInOrder[kMaxSide * kMaxSide];
  int16_t* dealtEnd = dealtInOrder;
  static_assert(sizeof(Vec3Int) == 3 * sizeof(int), "compared as bytes");
  const bool wholeInterior =
      emptyItemCoords.size() == interiorCells_.size() &&
      std::memcmp(emptyItemCoords.data(), interiorCells_.data(), interiorCells_.size() * sizeof(Vec3Int)) == 0;
  Vec3Int* kept = emptyItemCoords.data();
  if (wholeInterior) {
    // The sides in locals: the writes through `kept` could otherwise change them.
    for (int y = 1, rows = rowCountContent, cols = colCountContent; y <= rows; ++y)
      for (int x = 1; x <= cols; ++x) {
        const bool dealtHere = (cells_.UsedRow(y) >> x) & 1;
        *kept = {x, y, 0};
        kept += !dealtHere;
        *dealtEnd = static_cast<int16_t>(BoardCells::Index(x, y));
        dealtEnd += dealtHere;
      }
  } else {
    for (const Vec3Int* c = kept, *end = kept + emptyItemCoords.size(); c != end; ++c) {
      // Read before the write: a write first would make every read wait for it.
      const bool dealtHere = (cells_.UsedRow(c->y) >> c->x) & 1;
      *kept = *c;
      kept += !dealtHere;
    }
  }
  emptyItemCoords.resize(static_cast<size_t>(kept - emptyItemCoords.data()));
  int dealtMet = static_cast<int>(dealtEnd - dealtInOrder);
  const bool dealtListed = blank && wholeInterior && dealtMet == capacity;

  // Simulated play. It only takes dealt tiles off (re-deals move contents alone), so the
  // occupancy it starts from is the dealt board's, put back at the end.
  BoardCells::Occupancy dealtOccupancy;
  cells_.SaveOccupancy(dealtOccupancy);
  int16_t inPlay[kMaxSide * kMaxSide], removed[kMaxSide * kMaxSide];  // cell indices
  int inPlayCount = 0, removedCount = 0;
  for (int i = 0; i < capacity; ++i) inPlay[inPlayCount++] = order[i];
  // Tested on the full board: re-deals only move contents between occupied cells, so the
  // dealt board is just as full when the player takes this pair off first.
  if (placed > 0 && cells_.Connect(FirstWordCoord, FirstMeanCoord, nullptr)) {
    for (int c : {order[0], order[1]}) {
      cells_.Occupy(c, false);
      removed[removedCount++] = static_cast<int16_t>(c);
    }
    std::copy(inPlay + 2, inPlay + inPlayCount, inPlay);
    inPlayCount -= 2;
    if (dealtListed)
      dealtMet = static_cast<int>(std::remove_if(dealtInOrder, dealtInOrder + dealtMet,
                                                 [&](int c) { return c == order[0] || c == order[1]; }) -
                                  dealtInOrder);
  }
  if (dealtListed) RedealCells(*rnd, dealtInOrder, dealtMet);
  else RedealCells(*rnd);
  Shuffle::Do(inPlay, inPlayCount, *rnd);
  lastFillRedeals = SimulatePlay(capacity, inPlay, inPlayCount, removed, removedCount, blank);
  lastFillCleared = inPlayCount == 0;
  std::copy(removed, removed + removedCount, inPlay + inPlayCount);  // Used again, in removal order
  inPlayCount += removedCount;
  cells_.RestoreOccupancy(dealtOccupancy);

  // The deal is done: the tiles take it.
  means_.resize(static_cast<size_t>(placed));
  DealMeanings(dealt, placed, means_.data());
  usedItemCoords.resize(static_cast<size_t>(inPlayCount));
  for (int i = 0; i < inPlayCount; ++i) usedItemCoords[static_cast<size_t>(i)] = cells_.CellOf(inPlay[i]);
  // The list holds the cells of every pair dealt (pair p is word p of `dealt`), each once: the
  // tiles take them pair by pair. Their labels follow before the first frame is drawn.
  for (int p = 0; p < placed; ++p) {
    const BoardCells::Pair& pair = cells_.PairOf(p);
    const TileText word = dealtWords_[static_cast<size_t>(p)].word, mean = means_[static_cast<size_t>(p)];
    for (int side = 0; side < 2; ++side)  // the word tile, then the meaning tile (interior cells)
      boardItems.At(cells_.CellOf(pair.cell[side]))
          ->SetDealt(word, mean, dealt[p]->seqNum, side == 0, E_BoardItemState::Used);
  }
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

// The meaning: on a Korean device one comma-separated piece of the Korean meaning, drawn by the
// engine's generator (pieces are not trimmed; an empty piece counts); elsewhere the word. A
// drawn piece that another word of the board shows gives way to the next piece that none
// shows (TileTexts), so a deal without such a clash is what the draws alone make.
void Molbane::ChooseMeanings(const MyDicInfo* const* dealt, int count, std::string_view* means) const {
  if (count <= 0) return;
  int wanted[kMaxSide * kMaxSide / 2], chosen[kMaxSide * kMaxSide / 2];
  const bool korean = BoardLanguage::device == engine::SystemLanguage::Korean;
  for (int i = 0; i < count; ++i) wanted[i] = korean ? engine::Random::Range(0, TileTexts::PieceCount(*dealt[i])) : 0;
  if (!TileTexts::ChooseApart(dealt, count, wanted, chosen) && count > 1)
    engine::Log::Warning("Molbane: the words of this round cannot all show different texts");
  for (int i = 0; i < count; ++i) means[i] = TileTexts::Piece(*dealt[i], chosen[i]);
}

// The same choice, with what it needs from the words kept between fills: the same draws, and
// when every drawn piece is one that no other word of the deal can show (the usual deal), the
// drawn pieces themselves, as TileTexts::ChooseApart keeps them.
void Molbane::DealMeanings(const MyDicInfo* const* dealt, int count, TileText* means) {
  if (count <= 0) return;
  bool same = static_cast<int>(dealtWords_.size()) == count && dealtDevice_ == BoardLanguage::device &&
              dealtGame_ == BoardLanguage::game;
  for (int i = 0; same && i < count; ++i) {
    const DealtWord& d = dealtWords_[static_cast<size_t>(i)];
    const MyDicInfo& w = *dealt[i];
    // All three tested (no branch per test): a record seldom differs.
    same = (static_cast<int>(d.info == &w) & static_cast<int>(SameText(w.id, d.id)) &
            static_cast<int>(SameText(w.meanKorea, d.meanKorea))) != 0;
  }
  if (!same) {
    dealtDevice_ = BoardLanguage::device;
    dealtGame_ = BoardLanguage::game;
    dealtWords_.resize(static_cast<size_t>(count));
    dealtDuplicate_ = false;
    for (int i = 0; i < count; ++i) {
      DealtWord& d = dealtWords_[static_cast<size_t>(i)];
      const MyDicInfo& w = *dealt[i];
      d = {&w, w.id, w.meanKorea, TileText(w.id), {}, 0};
      for (int p = 0, n = TileTexts::PieceCount(w); p < n; ++p) d.pieces.emplace_back(TileTexts::Piece(w, p));
    }
    // A piece is safe when no other word has it as its English word or as one of its pieces.
    for (int i = 0; i < count; ++i) {
      DealtWord& d = dealtWords_[static_cast<size_t>(i)];
      for (size_t p = 0; p < d.pieces.size() && p < 64; ++p) {
        bool clash = false;
        for (int j = 0; j < count && !clash; ++j) {
          if (j == i) continue;
          const DealtWord& o = dealtWords_[static_cast<size_t>(j)];
          clash = o.id == d.pieces[p] || std::find(o.pieces.begin(), o.pieces.end(), d.pieces[p]) != o.pieces.end();
        }
        if (!clash) d.safe |= uint64_t{1} << p;
      }
      for (int j = i + 1; j < count; ++j) dealtDuplicate_ = dealtDuplicate_ || d.id == dealtWords_[static_cast<size_t>(j)].id;
    }
  }
  // The draws, as ChooseMeanings makes them.
  int wanted[kMaxSide * kMaxSide / 2], chosen[kMaxSide * kMaxSide / 2];
  const bool korean = BoardLanguage::device == engine::SystemLanguage::Korean;
  bool allSafe = !dealtDuplicate_;
  for (int i = 0; i < count; ++i) {
    const DealtWord& d = dealtWords_[static_cast<size_t>(i)];
    wanted[i] = korean ? engine::Random::Range(0, static_cast<int>(d.pieces.size())) : 0;
    allSafe = allSafe && wanted[i] < 64 && ((d.safe >> wanted[i]) & 1);
  }
  if (allSafe || (!TileTexts::PiecesShown() && !dealtDuplicate_)) {
    for (int i = 0; i < count; ++i) means[i] = dealtWords_[static_cast<size_t>(i)].pieces[static_cast<size_t>(wanted[i])];
    return;
  }
  if (!TileTexts::ChooseApart(dealt, count, wanted, chosen) && count > 1)
    engine::Log::Warning("Molbane: the words of this round cannot all show different texts");
  for (int i = 0; i < count; ++i) means[i] = TileText(TileTexts::Piece(*dealt[i], chosen[i]));
}

// One word beside those on the board: its piece is drawn like a deal's, and moves on to the
// next piece while the drawn one is a text another tile of the board shows.
void Molbane::Item_Gen(Vec3Int a, Vec3Int b, const MyDicInfo& wordInfo) {
  BoardItemWord* ta = ItemAt(a);
  BoardItemWord* tb = ItemAt(b);
  if (!ta || !tb) {
    engine::Log::Warning("Molbane: word placed outside the board; skipped");
    return;
  }
  const MyDicInfo* one[] = {&wordInfo};
  std::string_view mean;
  ChooseMeanings(one, 1, &mean);
  if (TileTexts::PiecesShown()) {
    auto shownElsewhere = [&](std::string_view text) {
      for (Vec3Int c : usedItemCoords)
        if (const BoardItemWord* t = ItemAt(c); t && t != ta && t != tb && t->word != wordInfo.id &&
                                                (t->word == text || t->mean == text))
          return true;
      return false;
    };
    const int pieces = TileTexts::PieceCount(wordInfo);
    int drawn = 0;
    while (drawn < pieces && TileTexts::Piece(wordInfo, drawn) != mean) ++drawn;
    for (int k = 0; k < pieces && shownElsewhere(mean); ++k) mean = TileTexts::Piece(wordInfo, (drawn + k + 1) % pieces);
  }
  const std::string meanText(mean);
  for (BoardItemWord* t : {ta, tb}) {
    t->SetSeq(wordInfo.id, meanText, wordInfo.seqNum, t == ta);
    t->SetState(E_BoardItemState::Used);
  }
}

void Molbane::InterMingleInternal(engine::Rng* generator) {
  std::vector<BoardItemWord*>& used = mingleTiles_;  // kept between calls: no allocation per re-deal
  used.clear();
  for (int y = 0; y < boardItems.Rows(); ++y)
    for (int x = 0; x < boardItems.Cols(); ++x)
      if (BoardItemWord* t = boardItems.At(y, x); t && t->m_State == E_BoardItemState::Used) used.push_back(t);
  if (generator) Shuffle::Do(used, *generator);
  else Shuffle::Do(used);
  const int count = static_cast<int>(used.size());
  const int swaps = count == 4 ? 1 : count / 2;
  for (int i = 0; i < swaps; ++i) BoardItemWord::SwapItem(used[2 * i], used[2 * i + 1]);
}

// The same re-deal on the cells alone (the fill's simulation): the same draws, the same swaps.
void Molbane::RedealCells(engine::Rng& generator) {
  // The Used cells in row-major order: every cell of the rows and columns that hold Used ones
  // (the interior, in a fill) is written and only a Used one kept, so the loops run the same
  // number of rounds whatever those cells hold.
  uint64_t anyRow = 0, anyCol = 0;
  for (int y = 0; y < cells_.Rows(); ++y) {
    anyCol |= cells_.UsedRow(y);
    anyRow |= uint64_t{cells_.UsedRow(y) != 0} << y;
  }
  int16_t used[BoardCells::kMaxSide * BoardCells::kMaxSide + 1];
  int count = 0;
  if (anyRow) {
    const int x0 = std::countr_zero(anyCol), x1 = 64 - std::countl_zero(anyCol);
    for (int y = std::countr_zero(anyRow), y1 = 64 - std::countl_zero(anyRow); y < y1; ++y) {
      const uint64_t bits = cells_.UsedRow(y);
      for (int x = x0; x < x1; ++x) {
        used[count] = static_cast<int16_t>(cells_.Index(x, y));
        count += static_cast<int>((bits >> x) & 1);
      }
    }
  }
  RedealCells(generator, used, count);
}

void Molbane::RedealCells(engine::Rng& generator, int16_t* used, int count) {
  Shuffle::Do(used, count, generator);
  const int swaps = count == 4 ? 1 : count / 2;
  for (int i = 0; i < swaps; ++i) cells_.SwapContent(used[2 * i], used[2 * i + 1], true);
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
        t->LayOn(nullptr, 0);
        t->gameObject()->SetActive(false);
        spareTiles_.push_back(t);
      }
  DestroyClouds();
  StopAllCoroutines();
  boardItems = BoardItems();
  cells_.Reset(0, 0);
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

bool Molbane::Interior(int index) const {
  const Vec3Int c = cells_.CellOf(index);
  return c.x > 0 && c.y > 0 && c.x < colCount - 1 && c.y < rowCount - 1;
}

// The rule as written: every interior Used tile in row-major order, with each later interior
// Used tile that is its partner (same word, the other side) until one connects. Used when
// some word lies on more than two tiles or a Used tile holds no word.
template <typename OnPair>
void Molbane::ScanPairs(OnPair&& onPair) const {
  int16_t used[kMaxSide * kMaxSide];
  int count = 0;
  for (int y = 1; y < rowCount - 1; ++y)
    for (uint64_t bits = cells_.UsedRow(y); bits; bits &= bits - 1)
      if (const int c = cells_.Index(std::countr_zero(bits), y); Interior(c)) used[count++] = static_cast<int16_t>(c);
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (cells_.SeqAt(used[j]) == cells_.SeqAt(used[i]) && cells_.IsWordAt(used[j]) != cells_.IsWordAt(used[i]) &&
          cells_.Connect(cells_.CellOf(used[i]), cells_.CellOf(used[j]), nullptr)) {
        if (!onPair(used[i], used[j])) return;
        break;
      }
}

// While every word lies on one word tile and one meaning tile, a tile's only possible partner
// is the other tile of its pair: one test per pair.
Molbane::TilePair Molbane::FindOnePair() const {
  TilePair found;
  if (boardItems.Empty()) return found;
  auto take = [&](int a, int b) {
    CornerPath path;
    cells_.Connect(cells_.CellOf(a), cells_.CellOf(b), &path);
    found = {ItemAt(cells_.CellOf(a)), ItemAt(cells_.CellOf(b)), path};
  };
  if (!cells_.Regular()) {
    ScanPairs([&](int a, int b) { return take(a, b), false; });
    return found;
  }
  for (int y = 1; y < rowCount - 1; ++y)
    for (uint64_t bits = cells_.UsedRow(y); bits; bits &= bits - 1) {
      const int a = cells_.Index(std::countr_zero(bits), y), b = cells_.PartnerOf(a);
      if (b > a && Interior(a) && Interior(b) && cells_.Used(b) &&
          cells_.Connect(cells_.CellOf(a), cells_.CellOf(b), nullptr))
        return take(a, b), found;
    }
  return found;
}

int32_t Molbane::FindMatchingCountAll() const {
  if (boardItems.Empty()) return 0;
  int32_t count = 0;
  if (!cells_.Regular()) {
    ScanPairs([&count](int, int) { return ++count, true; });
    return count;
  }
  // One bit test a tile: Used, inside the ring.
  const uint64_t interiorCols = ((uint64_t{1} << (colCount - 1)) - 1) & ~uint64_t{1};
  auto inPlay = [&](int c) {
    const int y = BoardCells::Y(c);
    return static_cast<unsigned>(y - 1) < static_cast<unsigned>(rowCount - 2) &&
           ((cells_.UsedRow(y) & interiorCols) >> BoardCells::X(c)) & 1;
  };
  for (int p = 0; p < cells_.PairCount(); ++p) {
    const BoardCells::Pair& pair = cells_.PairOf(p);
    const int a = std::min(pair.cell[0], pair.cell[1]), b = std::max(pair.cell[0], pair.cell[1]);
    if (a != BoardCells::kNoCell && inPlay(a) && inPlay(b) && cells_.Connect(cells_.CellOf(a), cells_.CellOf(b), nullptr))
      ++count;
  }
  return count;
}

Molbane::CellPair Molbane::FindOnePair(const std::vector<Vec3Int>& usedItems) const {
  if (usedItems.size() < 2 || boardItems.Empty()) return {};
  const size_t n = usedItems.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3Int c1{usedItems[i].x, usedItems[i].y, 0};
    if (!boardItems.Holds(c1)) continue;
    const int a = cells_.Index(c1.x, c1.y);
    for (size_t j = i + 1; j < n; ++j) {
      const Vec3Int c2{usedItems[j].x, usedItems[j].y, 0};
      if (!boardItems.Holds(c2)) continue;
      const int b = cells_.Index(c2.x, c2.y);
      if (cells_.Used(b) && cells_.SeqAt(b) == cells_.SeqAt(a) && cells_.IsWordAt(b) != cells_.IsWordAt(a) &&
          cells_.Connect(c1, c2, nullptr))
        return {true, c1, c2};
    }
  }
  return {};
}

// The first pair in list order whose later tile is the partner of the earlier and connects,
// over the places of the list still in play (bit p of `live`): their places. The rule as
// written, for boards that are not regular (see SimulatePlay).
bool Molbane::FirstPairInList(const int16_t* list, const uint64_t* live, int words, int& firstAt, int& secondAt) const {
  auto forEachLive = [&](int from, auto&& visit) {  // visit(place) -> stop
    for (int w = from >> 6; w < words; ++w)
      for (uint64_t bits = live[w] & (w == from >> 6 ? ~uint64_t{0} << (from & 63) : ~uint64_t{0}); bits;
           bits &= bits - 1)
        if (visit(w * 64 + std::countr_zero(bits))) return true;
    return false;
  };
  return forEachLive(0, [&](int i) {
    return forEachLive(i + 1, [&](int j) {
      if (cells_.Used(list[j]) && cells_.SeqAt(list[j]) == cells_.SeqAt(list[i]) &&
          cells_.IsWordAt(list[j]) != cells_.IsWordAt(list[i]) &&
          cells_.Connect(cells_.CellOf(list[i]), cells_.CellOf(list[j]), nullptr))
        return firstAt = i, secondAt = j, true;
      return false;
    });
  });
}

// The simulated play-through of a fill (see FillContents), on the cells alone. A pair that
// comes off only leaves the live places of the list (the rest keep their order); the list is
// closed up once at the end.
//
// On a regular board (BoardCells::Regular; the simulation keeps it so) whose list holds both
// tiles of each of its pairs (as a fill's does: it lists every Used cell), a tile's only
// partner is the other tile of its pair, and the scan tests the pairs in the order of their
// earlier places, skipping none. So the pairs are listed in that order once (again after a
// re-deal, which changes them) and each search tests them from the front; the one taken off
// leaves the list, the rest keep their order.
int Molbane::SimulatePlay(int capacity, int16_t* inPlay, int& inPlayCount, int16_t* removed, int& removedCount,
                          bool tilesAlone) {
  int redeals = 0;
  const int count = inPlayCount, words = (count + 63) / 64;
  uint64_t live[kMaxSide * kMaxSide / 64];
  for (int w = 0; w < words; ++w)
    live[w] = w + 1 < words || count % 64 == 0 ? ~uint64_t{0} : (uint64_t{1} << (count % 64)) - 1;

  struct ListedPair {
    int16_t cell[2];   // the tiles, in list order
    int16_t place[2];  // their places in the list
  };
  constexpr int kMaxPairs = kMaxSide * kMaxSide / 2;
  ListedPair pairs[kMaxPairs];
  int front = 0, end = 0;
  // False when the board is not regular or a pair is not listed whole (then the rule's scan).
  auto listPairs = [&] {
    front = end = 0;
    const int slots = cells_.PairCount();
    if (!cells_.Regular() || slots > kMaxPairs) return false;
    int16_t recordOf[kMaxPairs];  // the pair's record, -1: none yet
    std::fill(recordOf, recordOf + slots, int16_t{-1});
    int places = 0;
    for (int w = 0; w < words; ++w)
      for (uint64_t bits = live[w]; bits; bits &= bits - 1, ++places) {
        const int i = w * 64 + std::countr_zero(bits), a = inPlay[i], s = cells_.SlotAt(a);
        // A tile outside the pairs (slot -1): not on a regular board.
        if (static_cast<unsigned>(s) >= static_cast<unsigned>(slots)) return false;
        // The pair's first tile opens its record, the second fills it in (no branch per place).
        const int r = recordOf[s], second = r >= 0;
        ListedPair& p = pairs[second ? r : end];
        p.cell[second] = static_cast<int16_t>(a);
        p.place[second] = static_cast<int16_t>(i);
        recordOf[s] = static_cast<int16_t>(second ? r : end);
        end += !second;
      }
    return places == 2 * end;
  };
  bool byPairs = listPairs();

  int left = count, taken = removedCount;
  auto takeOff = [&](int a, int b) {
    for (int c : {a, b}) {
      cells_.Occupy(c, false);
      removed[taken++] = static_cast<int16_t>(c);
    }
    left -= 2;
  };
  // While the pairs are listed, the live places are those of the pairs not taken off: the mask
  // is brought up to date only when it is read.
  auto liveFromPairs = [&] {
    std::fill(live, live + words, 0);
    for (int k = front; k < end; ++k)
      for (int place : pairs[k].place) live[place >> 6] |= uint64_t{1} << (place & 63);
  };
  for (int attempts = 2; attempts < capacity * 5 && left > 0;) {
    if (byPairs) {
      int k = front;
      // The last pair on a board where nothing else blocks connects (along F's own row, for
      // one), so it is not tested.
      if (!tilesAlone || end - front > 1)
        while (k < end && !cells_.Connect(cells_.CellOf(pairs[k].cell[0]), cells_.CellOf(pairs[k].cell[1]), nullptr))
          ++k;
      if (k < end) {
        const ListedPair p = pairs[k];
        std::copy_backward(pairs + front, pairs + k, pairs + k + 1);  // the untaken ones keep their order
        ++front;
        takeOff(p.cell[0], p.cell[1]);
        continue;
      }
    } else if (int i = 0, j = 0; FirstPairInList(inPlay, live, words, i, j)) {
      takeOff(inPlay[i], inPlay[j]);
      for (int place : {i, j}) live[place >> 6] &= ~(uint64_t{1} << (place & 63));
      continue;
    }
    RedealCells(*rnd);
    ++attempts;
    ++redeals;
    if (byPairs) {
      liveFromPairs();
      byPairs = listPairs();
    }
  }
  if (byPairs) liveFromPairs();
  removedCount = taken;
  // Closed up in order: a live place never lies before the place it moves to.
  inPlayCount = 0;
  for (int w = 0; w < words; ++w)
    for (uint64_t bits = live[w]; bits; bits &= bits - 1)
      inPlay[inPlayCount++] = inPlay[w * 64 + std::countr_zero(bits)];
  return redeals;
}
