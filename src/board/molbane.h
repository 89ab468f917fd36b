// The word board controller: builds a board for a round (every word as a word tile and a
// meaning tile on random interior cells, then a simulated play-through that re-deals stuck
// tiles so the dealt board can normally be cleared), tears it down, and answers the
// connection questions: can two tiles be joined by a path of at most two turns through empty
// cells and the empty ring, which pairs are connectable, is the board cleared.
//
// The board is `rowCount` x `colCount` cells: the interior that holds tiles plus a ring one
// cell wide that never does. Every cell has a tile object (ring tiles switched off), a child
// of the board placed at the grid's cell centre. Cells are (x = column, y = row, z = 0).
//
// Playing (molbane_play.cpp): every frame the board reads a new touch through the main
// camera and starts a touch routine for the tile under it. The first touch selects a tile
// (and says its word); a second touch on it deselects it; a touch on a tile that is not its
// partner shakes the camera and moves the selection there; a touch on the partner removes the
// pair when a path joins them — the path is drawn cell by cell as a line, the two cells burst,
// the score goes up and a star flies to it — and keeps the selection when none does. When no
// connectable pair is left, the remaining tiles are re-dealt at once.
// Helping (same file): a hint marks one connectable pair in the hint colour; an automatic
// removal takes one pair off; decorative clouds drift behind the board.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board_cells.h"
#include "board/board_item_word.h"
#include "board/board_services.h"
#include "core/singleton.h"
#include "data/test_word.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/grid.h"
#include "engine/world2d/renderers.h"

// The tile array [row, column] of one board.
class BoardItems {
 public:
  BoardItems() = default;
  BoardItems(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols), nullptr) {}
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Empty() const { return cells_.empty(); }
  BoardItemWord*& At(int row, int col) { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  BoardItemWord* At(int row, int col) const { return cells_[static_cast<size_t>(row * cols_ + col)]; }
  BoardItemWord* At(engine::Vec3Int c) const { return At(c.y, c.x); }
  bool Holds(engine::Vec3Int c) const { return c.x >= 0 && c.y >= 0 && c.x < cols_ && c.y < rows_; }

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<BoardItemWord*> cells_;
};

class Molbane : public QOR::MonoSingletone<Molbane> {
 public:
  // A connectable pair found by a board scan; all empty when none was found.
  struct TilePair {
    BoardItemWord* first = nullptr;
    BoardItemWord* second = nullptr;
    std::optional<CornerPath> path;
  };
  // A connectable pair found in a list of cells.
  struct CellPair {
    bool found = false;
    engine::Vec3Int first, second;
  };

  // ---- scene content
  std::vector<engine::LineRenderer*> lineRenderers;  // pool for connecting lines
  int32_t lineRendererIndex = 0;                     // next pool slot, used in turn
  const engine::Prefab* P_BoardItemWord = nullptr;   // tile template; "IconHolder/BoardItemWord_New" when unset
  std::vector<const engine::Prefab*> P_ItemDestroyEffect;  // effects where a pair disappears
  // Where the touch handler's UI event system comes from; unset: the current one, else the board stands in.
  static inline engine::Component* (*eventSystemSource)() = nullptr;

  // ---- the board
  engine::Grid* grid = nullptr;
  int32_t rowCount = 0, colCount = 0;                // with the ring
  int32_t rowCountContent = 0, colCountContent = 0;  // interior
  int32_t seed = 0;
  std::optional<engine::Rng> rnd;                    // the build's generator, made from `seed`
  int32_t wantedCardCount = 0;                       // tiles placed at most
  std::optional<TestWord> words;
  BoardItems boardItems;                             // none while there is no board
  std::vector<BoardItemWord*> selectedItems;
  std::vector<BoardItemWord*> hintList;
  std::vector<engine::Vec3Int> emptyItemCoords;      // interior cells without content
  std::vector<engine::Vec3Int> usedItemCoords;       // cells with content not yet removed
  bool IsDrawLine = false;
  engine::Component* currentEventSystem = nullptr;   // set when a board is built
  engine::Vec3Int FirstWordCoord, FirstMeanCoord;    // the first placed pair (build only)
  bool IsWating = false;                             // an automatic removal runs
  BoardServices services;                            // what the board asks of the game
  int32_t lastRedealTries = 0;                       // re-deals the last automatic re-deal made
  // Where the touch reading finds its camera; unset: the camera controller's, else the main camera.
  static inline engine::Camera* (*touchCameraSource)() = nullptr;
  engine::Camera* TouchCamera() const;              // the camera touches are read through

  // ---- what the last fill's simulated play did (for tuning and reports)
  int32_t lastFillRedeals = 0;                       // re-deals while pairs were stuck
  bool lastFillCleared = false;                      // the simulation removed every pair

  bool IsValid() const { return isValid_; }

  void Awake() override;

  // ---- building
  // Builds a board of rowCnt x colCnt interior cells; false (nothing changed) when either is
  // below 2, their product is odd or there is no grid.
  bool _GenerateBoard(int32_t rowCnt, int32_t colCnt, engine::Vec3 cellSize, int32_t wantedCardCount,
                      int32_t seed, const TestWord& testword);
  // Places the words on the made tiles and plays the board through in simulation (a board
  // already dealt is blanked first). No two words of the deal show the same text (TileTexts).
  bool FillContents(bool isPerfactMatching = false);
  // Blanks every interior tile and lists all interior cells as empty again (a fresh fill can follow).
  void ClearContents();
  // Re-deals the contents of every Used tile: a shuffle, then swaps of positions 0-1, 2-3, ...
  // (only 0-1 for exactly four tiles). Null `rnd`: the engine's generator.
  void InterMingleInternal(engine::Rng* rnd);
  // Places one word: the word tile at a, the meaning tile at b, both Used; its meaning piece
  // is one no other tile of the board shows, when it has one.
  void Item_Gen(engine::Vec3Int a, engine::Vec3Int b, const MyDicInfo& wordInfo);
  // Tears the board down: lines emptied, lists cleared, tiles destroyed, routines stopped.
  void ClearAndDestroy();

  // ---- centre of the board (for the camera)
  std::optional<engine::Vec3> Get_ItemsCenterLocal() const;  // relative to the board object
  std::optional<engine::Vec3> Get_ItemsCenterWorld() const;

  // ---- pairs and paths
  // Whether the tiles (same seqNum) are joined by a path of at most two turns through Empty
  // cells; `path` gets the corner path, or none. Never allocates.
  //
  // The search (the first clear candidate is the path drawn): with the middle row
  // V0 = F.y + ceil((S.y - F.y) / 2) and middle column W0 likewise, rounds n = 0, 1, ... up to
  // 2 x rowCount - 1 try, in even rounds, the next row at or above V0 and then the next column
  // at or right of W0, in odd rounds the next row below V0 and column left of W0. A row r is
  // clear when the cells from F along F's column to row r, along row r to S's column and along
  // S's column into S are all Empty (S itself never blocks); a column likewise with the axes
  // swapped. The path is [F, (F.x, r), (S.x, r), S] or [F, (c, F.y), (c, S.y), S]. Answered
  // from the occupancy words (BoardCells::Connect).
  bool MatchCheck(const BoardItemWord* first, const BoardItemWord* second, std::optional<CornerPath>& path) const;
  // Every cell from the first point to the last, one step at a time; none below 2 points.
  static std::optional<std::vector<engine::Vec3Int>> PathToTile(const std::vector<engine::Vec3Int>& path);
  static std::optional<std::vector<engine::Vec3Int>> PathToTile(const CornerPath& path);
  // Connectable pairs, each counted once at its earlier tile (row-major order of the interior).
  int32_t FindMatchingCountAll() const;
  // The first connectable pair in board order: the earliest tile with a later Used partner it
  // connects to, and that partner.
  TilePair FindOnePair() const;
  CellPair FindOnePair(const std::vector<engine::Vec3Int>& usedItems) const;  // the first in list order
  bool IsStageClear() const { return usedItemCoords.empty(); }  // every pair removed: the round is won

  BoardItemWord* ItemAt(engine::Vec3Int cell) const;  // null outside the board
  const BoardCells& Cells() const { return cells_; }   // occupancy and pairs, in step with the tiles

  // ---- playing (molbane_play.cpp)
  void Update() override;                            // touch reading
  // One touch of a tile, from the pointer or the keyboard cursor (board_cursor.h): starts TouchDownItem.
  void Touch(BoardItemWord* item);
  // One touch: select, toggle off, move the selection (with a shake), or remove the pair.
  engine::Routine TouchDownItem(BoardItemWord* item);
  void SelectItem(BoardItemWord* item);              // select it (once), selected colour, sound
  void DeSelectItem(BoardItemWord* boardItem);       // normal colour when selected; sound always
  // Removes a connected pair: counters, line, bursts, score, star, freed cells, sound.
  engine::Routine DeleteOnePairCor(BoardItemWord* a, BoardItemWord* b, CornerPath path);
  // Draws the cell path as a line growing one cell per (cell width / 75) s, holds it 0.2 s.
  engine::Routine DrawLineCor(std::vector<engine::Vec3Int> path);
  // Seconds the line takes per cell.
  float LineCellTime() const { return grid ? grid->cellSize.x / 75.0f : 0.0f; }
  // True when the cell lies on the empty ring.
  bool IsRingCell(engine::Vec3Int c) const { return c.x == 0 || c.y == 0 || c.x == colCount - 1 || c.y == rowCount - 1; }

  // ---- helping (molbane_play.cpp)
  // Marks one connectable pair in the hint colour; false (nothing marked) while an earlier
  // hint's tiles remain or when no pair connects.
  bool Hint();
  // Colours the first connectable pair in the hint colour and returns it; (null, null) when none.
  std::pair<BoardItemWord*, BoardItemWord*> FindOnepairAndChangeColor();
  // Re-deals until a pair connects (100 tries), after an optional notice; see RedealUntilConnectable.
  engine::Routine InterMingleCor(bool changeMessage);
  // Up to 100 re-deals until a pair connects; true when one does. When none does, the round
  // counts as won: the remaining tiles are cleared from the board and `usedItemCoords` emptied.
  bool RedealUntilConnectable();
  // Starts one automatic removal (FindOnepairAndDelCor); nothing while one runs.
  void FindOnepairAndDel();
  engine::Routine FindOnepairAndDelCor();
  // Decorative clouds: one every 6 to 12 s drifts across the board, until the board goes.
  engine::Routine _CloudStartCor();

 private:
  void _GenerateBoardItem();
  BoardItemWord* MakeTile(engine::Vec3Int cell);
  // The fill's simulated play on the cells alone: the removal order goes to `removed`, what
  // stays in play to `inPlay` (both cell indices); returns the re-deals. `tilesAlone`: the
  // listed tiles are the only cells that block (a deal on a blank board).
  int SimulatePlay(int capacity, int16_t* inPlay, int& inPlayCount, int16_t* removed, int& removedCount,
                   bool tilesAlone);
  void RedealCells(engine::Rng& rnd);  // InterMingleInternal on the cells alone
  // The same with the board's Used cells given, in row-major order (`used` is shuffled in place).
  void RedealCells(engine::Rng& rnd, int16_t* used, int count);
  // The meaning each dealt word shows (pieces of the words' own texts).
  void ChooseMeanings(const MyDicInfo* const* dealt, int count, std::string_view* means) const;
  // The same for a fill: what the choice needs from the round's words (their pieces, and which
  // pieces can clash with nothing) is kept while the words and languages stay the same.
  void DealMeanings(const MyDicInfo* const* dealt, int count, TileText* means);
  // The first connectable pair in the list of cells, in list order, over the places whose bit
  // is set in `live` (`words` words): the places of its two cells in the list; false when none.
  // Tests every later tile of the same word (the rule as written).
  bool FirstPairInList(const int16_t* list, const uint64_t* live, int words, int& firstAt, int& secondAt) const;
  template <typename OnPair>
  void ScanPairs(OnPair&& onPair) const;  // onPair(a, b) -> keep scanning; every interior Used tile with every later one
  bool Interior(int index) const;

  bool isValid_ = false;
  // Tiles of a torn-down board, switched off and kept for the next build: making 84 tiles
  // from the template each round costs far more than blanking old ones.
  std::vector<BoardItemWord*> spareTiles_;
  engine::Vec3 tileScale_{1, 1, 1};     // the template's scale, restored on reuse
  BoardCells cells_;
  std::vector<int16_t> interior_;        // the interior cells in row-major order (the fill's start)
  std::vector<engine::Vec3Int> interiorCells_;  // the same cells (the empty list after a clear)
  std::vector<BoardItemWord*> mingleTiles_;
  std::vector<TileText> means_;          // the fill's meanings, kept between fills
  // The round's words as the last fill dealt them (see DealMeanings).
  struct DealtWord {
    const MyDicInfo* info = nullptr;
    std::string id, meanKorea;           // the texts the pieces were taken from
    TileText word;                       // the English word, as the tiles show it
    std::vector<TileText> pieces;
    uint64_t safe = 0;                   // bit p: piece p is no text another word can show
  };
  std::vector<DealtWord> dealtWords_;
  engine::SystemLanguage dealtDevice_{}, dealtGame_{};
  bool dealtDuplicate_ = false;          // two of the words have the same English word
  void MakeLinePool();
  static void DestroyClouds();                // every decorative cloud in the scene
  void SpawnDestroyEffect(const engine::Prefab* effect, engine::Vec3 at);  // null: a bright burst
  bool NeedsRedeal() const;                   // nothing connects, tiles remain, no removal under way
  bool PointerOverUi() const;
};

// Defined here: the touch, the hint and the pair searches run it, and the caller's loop
// gains from seeing it whole.
inline bool Molbane::MatchCheck(const BoardItemWord* first, const BoardItemWord* second,
                                std::optional<CornerPath>& path) const {
  path.reset();
  if (!first || !second || first->seqNum != second->seqNum) return false;
  const engine::Vec3Int f{first->coord.x, first->coord.y, 0}, s{second->coord.x, second->coord.y, 0};
  if (!boardItems.Holds(f) || !boardItems.Holds(s)) return false;
  // Written in place: a copy of the path costs as much as a quick search.
  if (cells_.Connect(f, s, &path.emplace())) return true;
  path.reset();
  return false;
}
