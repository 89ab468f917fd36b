// The board's searches and its fill against the rules written the plain way (board_oracle.h):
// the same answers and the same paths on seeded random boards of every density and of the
// game's and two larger sizes, and the same deal for the same seed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "board_oracle.h"

using engine::Vec3Int;

namespace {

std::string Where(int rows, int cols, int sample) {
  return std::to_string(rows) + "x" + std::to_string(cols) + " board " + std::to_string(sample);
}

}  // namespace

// Random boards: every interior cell holds one tile of a pair (some boards give a word a third
// tile, so the rule's own scan is taken); the states are drawn at a density that sweeps from an
// empty board to a full one, with a few Deleting and DontUse tiles among them.
class BoardEquivalence : public BoardFixture {
 protected:
  void Check(int rows, int cols, int samples, uint32_t seed = 1) {
    for (int i = 0; i < 2 * rows * cols; ++i) {
      MyDicInfo d;
      d.id = "w" + std::to_string(i);
      d.seqNum = static_cast<int>(sheet.arr.size());
      sheet.arr.push_back(d);
    }
    ASSERT_TRUE(Build(rows, cols, 1, 1));
    board->ClearContents();
    std::vector<BoardItemWord*> tiles;
    for (int y = 1; y <= rows; ++y)
      for (int x = 1; x <= cols; ++x) tiles.push_back(board->ItemAt({x, y, 0}));
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->SetSeq("w", "m", static_cast<int>(i / 2), i % 2 == 0);

    std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(rows * 1000 + cols));
    std::vector<Vec3Int> used;
    for (int sample = 0; sample < samples; ++sample) {
      const double density = (sample % 21) / 20.0;
      std::uniform_real_distribution<double> unit(0, 1);
      for (size_t i = tiles.size() - 1; i > 0; --i)
        BoardItemWord::SwapContent(tiles[i], tiles[std::uniform_int_distribution<size_t>(0, i)(rng)]);
      // One board in ten gives a word a third tile (it lies twice as a word or a meaning).
      const bool third = sample % 10 == 9;
      const int keptSeq = tiles[0]->seqNum;
      const bool keptSide = tiles[0]->isEnglishWord;
      if (third) tiles[0]->SetSeq("w", "m", tiles[1]->seqNum, tiles[1]->isEnglishWord);
      used.clear();
      for (BoardItemWord* t : tiles) {
        const double u = unit(rng);
        const E_BoardItemState s = u >= density           ? E_BoardItemState::Empty
                                   : u < density * 0.04   ? E_BoardItemState::Deleting
                                   : u < density * 0.05   ? E_BoardItemState::DontUse
                                                          : E_BoardItemState::Used;
        t->SetState(s);
        if (s == E_BoardItemState::Used) used.push_back(t->coord);
      }
      const std::string where = Where(rows, cols, sample);

      // The two tiles of every word, both ways, and (with no search) two tiles of different words.
      for (size_t i = 0; i + 1 < tiles.size(); i += 2) {
        BoardItemWord* a = tiles[i];
        BoardItemWord* b = tiles[i + 1];
        for (auto [f, s] : {std::pair{a, b}, std::pair{b, a}, std::pair{a, tiles[(i + 7) % tiles.size()]}}) {
          std::optional<CornerPath> got, want;
          ASSERT_EQ(board->MatchCheck(f, s, got), oracle::MatchCheck(*board, f, s, want)) << where;
          ASSERT_EQ(got, want) << where << " from " << f->coord.x << "," << f->coord.y;
        }
      }
      ASSERT_EQ(board->FindMatchingCountAll(), oracle::FindMatchingCountAll(*board)) << where;
      const Molbane::TilePair got = board->FindOnePair();
      const oracle::Found want = oracle::FindOnePair(*board);
      ASSERT_EQ(got.first, want.first) << where;
      ASSERT_EQ(got.second, want.second) << where;
      ASSERT_EQ(got.path, want.path) << where;
      std::shuffle(used.begin(), used.end(), rng);
      const Molbane::CellPair inList = board->FindOnePair(used), wantInList = oracle::FindOnePair(*board, used);
      ASSERT_EQ(inList.found, wantInList.found) << where;
      ASSERT_EQ(inList.first, wantInList.first) << where;
      ASSERT_EQ(inList.second, wantInList.second) << where;
      if (third) tiles[0]->SetSeq("w", "m", keptSeq, keptSide);
    }
  }
};

// 100,000 boards of the game's size, in four parts that can run side by side.
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOnTheGamesBoard1) { Check(12, 4, 25000, 1); }
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOnTheGamesBoard2) { Check(12, 4, 25000, 2); }
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOnTheGamesBoard3) { Check(12, 4, 25000, 3); }
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOnTheGamesBoard4) { Check(12, 4, 25000, 4); }
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOn24x8) { Check(24, 8, 2000); }
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOn32x16) { Check(32, 16, 500); }
// Wider than tall: the search reaches only `rowCount` columns on either side of the middle.
TEST_F(BoardEquivalence, SearchesMatchTheWrittenRuleOnAWideBoard) { Check(3, 30, 3000); }

// The same deal for the same seed: the fill against the fill as first written (on the tiles),
// with the same draws from the engine's generator.
class FillEquivalence : public BoardFixture {
 protected:
  struct Dealt {
    std::vector<std::string> texts;  // per cell: word, meaning, sequence, side, state
    std::vector<Vec3Int> used, empty;
    int redeals;
    bool cleared;
    int32_t nextDraw;
    bool operator==(const Dealt&) const = default;
  };
  Dealt Take() const {
    Dealt d{{}, board->usedItemCoords, board->emptyItemCoords, board->lastFillRedeals, board->lastFillCleared,
            engine::Random::Range(0, 1 << 30)};
    for (int y = 0; y < board->rowCount; ++y)
      for (int x = 0; x < board->colCount; ++x) {
        const BoardItemWord* t = board->ItemAt({x, y, 0});
        d.texts.push_back(t->word.str() + "|" + t->mean.str() + "|" + std::to_string(t->seqNum) + (t->isEnglishWord ? "w" : "m") +
                          std::to_string(static_cast<int>(E_BoardItemState(t->m_State))));
      }
    return d;
  }
  // `positions` are the round's words (positions in the sheet, repeats allowed). Returns how
  // many of the deals re-dealt while the simulation was stuck.
  int Check(int rows, int cols, std::vector<int32_t> positions, int wanted, int seeds) {
    while (sheet.arr.size() < 200) {
      MyDicInfo d;
      d.seqNum = static_cast<int>(sheet.arr.size());
      d.id = "word" + std::to_string(d.seqNum);
      sheet.arr.push_back(d);
    }
    for (MyDicInfo& d : sheet.arr) {
      const std::string n = std::to_string(d.seqNum);
      d.meanKorea = "뜻" + n + ",의미" + n + ", 말" + n;  // three pieces, none shared
    }
    TestWord words(&sheet);
    words._wordsIndexs = positions;
    if (!board->_GenerateBoard(rows, cols, {2, 1, 1}, wanted, 1, words)) {
      ADD_FAILURE() << "no board of " << rows << " x " << cols;
      return 0;
    }
    int redealt = 0;
    for (int seed = 0; seed < seeds; ++seed) {
      auto deal = [&](auto fill) {
        engine::Random::InitState(seed);
        board->ClearContents();
        board->seed = seed * 7919 + 3;
        fill();
        return Take();
      };
      const Dealt got = deal([&] { board->FillContents(false); });
      const Dealt want = deal([&] { oracle::Fill(*board); });
      EXPECT_TRUE(got == want) << Where(rows, cols, seed);
      if (got != want) break;
      redealt += got.redeals > 0;
    }
    return redealt;
  }
  static std::vector<int32_t> Range(int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
  }
};

// Some of these deals get stuck and re-deal in the simulation (the re-deal path is compared too).
TEST_F(FillEquivalence, TheGamesBoardDealsAsBefore) { EXPECT_GT(Check(12, 4, Range(9), 18, 3000), 0); }
TEST_F(FillEquivalence, FewerTilesWantedThanWords) { Check(12, 4, Range(9), 11, 500); }
TEST_F(FillEquivalence, MoreWordsThanCells) { Check(2, 2, Range(3), 6, 200); }
TEST_F(FillEquivalence, AWordDealtTwiceDealsAsBefore) { Check(12, 4, {0, 1, 2, 1, 3, 4, 5, 0, 6}, 18, 1000); }
TEST_F(FillEquivalence, LargerBoardsDealAsBefore) {
  Check(24, 8, Range(40), 80, 200);
  Check(32, 16, Range(96), 192, 40);
}
TEST_F(FillEquivalence, AnEnglishDeviceDealsAsBefore) {
  BoardLanguage::device = BoardLanguage::game = engine::SystemLanguage::English;
  Check(12, 4, Range(9), 18, 1000);
}
