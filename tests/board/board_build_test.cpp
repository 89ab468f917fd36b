// Building a board: sizes and refusals, the seeded deal, the simulated play-through, re-deals,
// meaning pieces, the centre queries and tear-down.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board_fixture.h"

using engine::Vec3Int;

namespace {
struct CellContent {
  int seq;
  bool isWord;
  E_BoardItemState state;
  bool operator==(const CellContent&) const = default;
};
std::vector<CellContent> Contents(const Molbane& b) {
  std::vector<CellContent> out;
  for (int y = 0; y < b.rowCount; ++y)
    for (int x = 0; x < b.colCount; ++x) {
      const BoardItemWord* t = b.ItemAt({x, y, 0});
      out.push_back({t->seqNum, t->isEnglishWord, t->m_State});
    }
  return out;
}
}  // namespace

TEST_F(BoardFixture, BoardBuilds12x4WithNineWords) {
  ASSERT_TRUE(Build(12, 4, 9, 12345));
  ASSERT_TRUE(board->IsValid());
  EXPECT_EQ(board->rowCount, 14);
  EXPECT_EQ(board->colCount, 6);
  int inactiveRing = 0, used = 0;
  std::map<int, int> words, meanings;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 6; ++x) {
      const BoardItemWord* t = board->ItemAt({x, y, 0});
      EXPECT_EQ(t->coord, (Vec3Int{x, y, 0}));
      const bool ring = x == 0 || y == 0 || x == 5 || y == 13;
      if (ring) {
        inactiveRing += !t->gameObject()->activeSelf() && !t->collider->enabled();
        EXPECT_EQ(t->m_State, E_BoardItemState::Empty);
      }
      if (t->m_State == E_BoardItemState::Used) {
        ++used;
        ++(t->isEnglishWord ? words : meanings)[t->seqNum];
        EXPECT_EQ(t->word, "word" + std::to_string(t->seqNum));
        EXPECT_EQ(t->mean, "뜻" + std::to_string(t->seqNum));
      }
    }
  EXPECT_EQ(inactiveRing, 36);  // 14 x 6 cells less the 12 x 4 interior
  EXPECT_EQ(used, 18);
  EXPECT_EQ(board->usedItemCoords.size(), 18u);
  EXPECT_EQ(board->emptyItemCoords.size(), 30u);
  for (int s = 0; s < 9; ++s) EXPECT_TRUE(words[s] == 1 && meanings[s] == 1) << s;
  std::set<std::pair<int, int>> cells;
  for (Vec3Int c : board->usedItemCoords) {
    EXPECT_EQ(board->ItemAt(c)->m_State, E_BoardItemState::Used);
    cells.insert({c.x, c.y});
  }
  for (Vec3Int c : board->emptyItemCoords) cells.insert({c.x, c.y});
  EXPECT_EQ(cells.size(), 48u);  // every interior cell listed once
  // The tile sits at its cell's centre and its collider receives touches there.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 3.5f}), board->ItemAt({2, 3, 0})->collider);
}

TEST_F(BoardFixture, BoardBuildRefusals) {
  ASSERT_TRUE(Build(12, 4, 9, 3));
  const auto before = Contents(*board);
  const int refused[][2] = {{3, 3}, {1, 4}, {4, 1}, {0, 0}, {-2, 4}, {5, 7}, {1000, 2}};
  for (const auto& rc : refused) {
    EXPECT_FALSE(Build(rc[0], rc[1], 9, 4)) << rc[0] << " x " << rc[1];
    EXPECT_EQ(Contents(*board), before);  // the previous board stays
  }
  board->grid = nullptr;
  EXPECT_FALSE(Build(12, 4, 9, 4));
  EXPECT_TRUE(board->IsValid());
}

TEST_F(BoardFixture, BoardSameSeedSameDeal) {
  ASSERT_TRUE(Build(12, 4, 9, 777));
  const auto first = Contents(*board);
  const auto firstUsed = board->usedItemCoords;
  ASSERT_TRUE(Build(12, 4, 9, 777));
  EXPECT_EQ(Contents(*board), first);
  EXPECT_EQ(board->usedItemCoords, firstUsed);
  ASSERT_TRUE(Build(12, 4, 9, 778));
  EXPECT_NE(Contents(*board), first);
}

TEST_F(BoardFixture, BoardTwoByTwoFillsAllFour) {
  ASSERT_TRUE(board->_GenerateBoard(2, 2, {2, 1, 1}, 4, 9, Words(2)));
  EXPECT_EQ(board->usedItemCoords.size(), 4u);
  EXPECT_TRUE(board->emptyItemCoords.empty());
}

TEST_F(BoardFixture, BoardWithoutWordsIsClearedAtOnce) {
  ASSERT_TRUE(Build(12, 4, 0, 5));
  EXPECT_TRUE(board->usedItemCoords.empty());
  EXPECT_EQ(board->emptyItemCoords.size(), 48u);
  EXPECT_TRUE(board->IsStageClear());
}

// When the simulation clears the board, the dealt board can be cleared in the order it
// lists: every pair, the first one too, connects once the pairs before it are gone.
TEST_F(BoardFixture, BoardSimulatedOrderClearsTheDeal) {
  int cleared = 0;
  for (int seed = 0; seed < 60; ++seed) {
    ASSERT_TRUE(Build(12, 4, 9, seed));
    if (!board->lastFillCleared) continue;
    ++cleared;
    const auto order = board->usedItemCoords;
    ASSERT_EQ(order.size(), 18u);
    for (size_t i = 0; i < order.size(); i += 2) {
      BoardItemWord* a = board->ItemAt(order[i]);
      BoardItemWord* b = board->ItemAt(order[i + 1]);
      ASSERT_TRUE(BoardItemWord::IsPair(a, b)) << "seed " << seed;
      std::optional<CornerPath> path;
      EXPECT_TRUE(board->MatchCheck(a, b, path)) << "seed " << seed << " pair " << i / 2;
      a->SetState(E_BoardItemState::Empty);
      b->SetState(E_BoardItemState::Empty);
    }
  }
  EXPECT_GT(cleared, 50);
}

TEST_F(BoardFixture, BoardReDealSwapsInPairs) {
  BlankBoard();
  struct Case {
    int tiles, changed;
  };
  for (Case c : {Case{4, 2}, Case{6, 6}, Case{7, 6}, Case{2, 2}, Case{1, 0}}) {
    board->ClearContents();
    for (int i = 0; i < c.tiles; ++i) Put(1 + i % 4, 1 + i / 4, 100 + i, i % 2 == 0);
    engine::Rng rng(c.tiles);
    board->InterMingleInternal(&rng);
    int changed = 0;
    for (int i = 0; i < c.tiles; ++i) {
      const BoardItemWord* t = board->ItemAt({1 + i % 4, 1 + i / 4, 0});
      changed += t->seqNum != 100 + i;
      EXPECT_EQ(t->m_State, E_BoardItemState::Used);
    }
    EXPECT_EQ(changed, c.changed) << c.tiles << " tiles";
  }
}

TEST_F(BoardFixture, BoardKoreanMeaningPieces) {
  sheet.arr[0].meanKorea = "사과, 능금,";
  std::set<std::string> seen;
  for (int seed = 0; seed < 60; ++seed) {
    engine::Random::InitState(seed);
    ASSERT_TRUE(Build(2, 2, 1, 1));
    const BoardItemWord* meaning = board->ItemAt(board->FirstMeanCoord);
    EXPECT_FALSE(meaning->isEnglishWord);
    seen.insert(meaning->mean);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"사과", " 능금", ""}));

  BoardLanguage::device = engine::SystemLanguage::English;
  BoardLanguage::game = engine::SystemLanguage::English;
  ASSERT_TRUE(Build(2, 2, 1, 1));
  const BoardItemWord* meaning = board->ItemAt(board->FirstMeanCoord);
  EXPECT_EQ(meaning->mean, "word0");
  world.Step(0);  // a deal's labels are rendered before the first frame is drawn
  EXPECT_EQ(meaning->Text_Disp->text, "<color=#FF8F8F>word0</color>");  // the readable red
}

TEST_F(BoardFixture, BoardCentreAndTearDown) {
  EXPECT_FALSE(board->Get_ItemsCenterWorld());
  board->transform().localPosition = {10, 5, 0};
  ASSERT_TRUE(Build(12, 4, 9, 2));
  EXPECT_EQ(*board->Get_ItemsCenterLocal(), (engine::Vec3{6, 7, 0}));
  EXPECT_EQ(*board->Get_ItemsCenterWorld(), (engine::Vec3{16, 12, 0}));
  EXPECT_EQ(board->ItemAt({0, 0, 0})->transform().Position(), (engine::Vec3{11, 5.5f, 0}));

  board->ClearAndDestroy();
  EXPECT_FALSE(board->IsValid());
  EXPECT_FALSE(board->Get_ItemsCenterLocal());
  EXPECT_TRUE(board->usedItemCoords.empty() && board->emptyItemCoords.empty());
  world.Step(0.016f);
  EXPECT_EQ(board->gameObject()->GetComponentInChildren<BoardItemWord>(), nullptr);  // no tile shows
  // A new build takes the kept tiles again instead of making new ones.
  std::vector<BoardItemWord*> kept;
  board->gameObject()->GetComponentsInChildren(kept, true);
  ASSERT_TRUE(Build(12, 4, 9, 2));
  std::vector<BoardItemWord*> after;
  board->gameObject()->GetComponentsInChildren(after, true);
  EXPECT_EQ(after.size(), kept.size());
}

// Words built to clash (several share 배 or 하늘, one has a piece that is another's English
// word): however the pieces are drawn, no two words of a deal show the same text.
TEST_F(BoardFixture, BoardWordsNeverShowTheSameText) {
  const char* meanings[] = {"배", "배,복부", "배,선박,보트", "하늘", "하늘,천국", "word7,일곱", "곰", "참다", "배,갑판"};
  for (int i = 0; i < 9; ++i) sheet.arr[static_cast<size_t>(i)].meanKorea = meanings[i];
  std::set<std::string> shownForBelly;
  for (int seed = 0; seed < 300; ++seed) {
    engine::Random::InitState(seed);
    ASSERT_TRUE(Build(12, 4, 9, seed));
    std::map<std::string, int> owner;  // text -> the word showing it
    for (Vec3Int c : board->usedItemCoords) {
      const BoardItemWord* t = board->ItemAt(c);
      const std::string shown = t->isEnglishWord ? t->word : t->mean;
      const auto [it, fresh] = owner.emplace(shown, t->seqNum);
      EXPECT_TRUE(fresh || it->second == t->seqNum) << "seed " << seed << ": \"" << shown << "\" on two words";
      if (!t->isEnglishWord && t->seqNum == 1) shownForBelly.insert(t->mean);
    }
  }
  EXPECT_EQ(shownForBelly, (std::set<std::string>{"복부"}));  // 배 is the pear's only piece
}

// A tile's texts are its own: changing or dropping the word records leaves the dealt tiles as
// they were, and the next deal shows the records as they are then, even a record changed in
// place (same text buffer, new content).
TEST_F(BoardFixture, BoardTextsOutliveTheirRecordsAndFollowTheirChanges) {
  ASSERT_TRUE(Build(12, 4, 9, 31));
  auto texts = [&] {
    std::map<std::pair<int, bool>, std::string> out;
    for (Vec3Int c : board->usedItemCoords) {
      const BoardItemWord* t = board->ItemAt(c);
      out[{t->seqNum, t->isEnglishWord}] = t->word.str() + "|" + t->mean.str();
    }
    return out;
  };
  const auto before = texts();
  ASSERT_EQ(before.size(), 18u);
  for (MyDicInfo& d : sheet.arr) {
    d.id[0] = 'W';           // in place: the buffer stays
    d.meanKorea += ",더";    // a second piece
  }
  EXPECT_EQ(texts(), before);
  board->ClearContents();
  ASSERT_TRUE(board->FillContents());
  for (const auto& [key, text] : texts()) {
    const std::string n = std::to_string(key.first);
    EXPECT_TRUE(text == "Word" + n + "|뜻" + n || text == "Word" + n + "|더") << text;
  }
  const auto after = texts();
  std::vector<MyDicInfo>().swap(sheet.arr);  // the records are gone; the tiles keep their texts
  EXPECT_EQ(texts(), after);
}
