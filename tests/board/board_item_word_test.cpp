// Tiles: blank state, the label's colour and size rule, pairing and content swaps.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "core/palette.h"
#include "engine/log.h"

using engine::SystemLanguage;

TEST_F(BoardFixture, BoardItemWordFreshTileIsBlank) {
  engine::LogCapture log;
  BlankBoard();
  EXPECT_FALSE(log.Contains("no child") || log.Contains("lacks") || log.Contains("Molbane"))
      << log.Text();  // the template binds every part
  const BoardItemWord* t = board->ItemAt({2, 3, 0});
  EXPECT_EQ(t->seqNum, -1);
  EXPECT_TRUE(t->isEnglishWord);
  EXPECT_EQ(t->m_State, E_BoardItemState::Empty);
  EXPECT_TRUE(t->word.empty() && t->mean.empty() && t->Text_Disp->text.empty());
  ASSERT_NE(t->collider, nullptr);  // bound to the tile's own collider
  ASSERT_NE(t->m_SpriteRendererBg, nullptr);
  ASSERT_NE(t->_BackGroundColor, nullptr);
  ASSERT_NE(t->m_SpriteRendererBgRect, nullptr);
  EXPECT_EQ(t->m_SpriteRendererIcon, nullptr);  // no corner decoration
}

TEST_F(BoardFixture, BoardItemWordLabelColourAndSize) {
  BlankBoard();
  struct Case {
    bool isWord;
    SystemLanguage lang;
    const char* word;
    const char* mean;
    int seq;
    const char* text;
    float size;
  };
  const std::string longMean = "가나다라마바사아자차카타파하가나다라마바사아자차";  // 24 characters
  const Case cases[] = {
      {true, SystemLanguage::Korean, "apple", "사과", 0, "<color=#FF8F8F>apple</color>", 55},  // 65 - 21 x 5/11
      {true, SystemLanguage::Korean, "interesting", "", 3, "<color=#24CA24>interesting</color>", 44},
      {true, SystemLanguage::Korean, "incomprehensible", "", 17, "<color=#FFFFFF>incomprehensible</color>", 44},
      {false, SystemLanguage::Korean, "apple", "사과", 8, "<color=#FF9166>사과</color>", 55},  // 60 - 25 x 2/12
      {false, SystemLanguage::Korean, "x", longMean.c_str(), 9, nullptr, 35},
      {false, SystemLanguage::English, "apple", "사과", 1, "<color=#FF9412>apple</color>", 55},
      {true, SystemLanguage::Korean, "\xF0\x9F\x98\x80" "ab", "", -1, nullptr, 57},  // 4 UTF-16 units
  };
  for (const Case& c : cases) {
    BoardLanguage::game = c.lang;
    BoardItemWord* t = board->ItemAt({1, 1, 0});
    t->SetSeq(c.word, c.mean, c.seq, c.isWord);
    if (c.text) {
      EXPECT_EQ(t->Text_Disp->text, c.text) << c.word;
    }
    EXPECT_EQ(t->Text_Disp->fontSize, c.size) << c.word << " / " << c.mean;
    EXPECT_EQ(t->m_State, E_BoardItemState::Empty);  // content only
  }
}

TEST_F(BoardFixture, BoardItemWordIsPairTruths) {
  BlankBoard();
  BoardItemWord* word = Put(1, 1, 4, true);
  BoardItemWord* mean = Put(2, 1, 4, false);
  BoardItemWord* twin = Put(3, 1, 4, true);
  BoardItemWord* other = Put(4, 1, 5, false);
  EXPECT_TRUE(BoardItemWord::IsPair(word, mean));
  EXPECT_TRUE(BoardItemWord::IsPair(mean, word));
  EXPECT_FALSE(BoardItemWord::IsPair(word, word));   // a tile never pairs with itself
  EXPECT_FALSE(BoardItemWord::IsPair(word, twin));   // two word tiles
  EXPECT_FALSE(BoardItemWord::IsPair(word, other));  // different words
  mean->SetState(E_BoardItemState::Deleting);
  EXPECT_TRUE(BoardItemWord::IsPair(word, mean));    // states are the caller's business
}

TEST_F(BoardFixture, BoardItemWordSwapMovesContentOnly) {
  BlankBoard();
  BoardItemWord* a = Put(1, 1, 2, true);
  BoardItemWord* b = Put(3, 5, 6, false, E_BoardItemState::Deleting);
  a->Select();
  BoardItemWord::SwapItem(a, b);
  EXPECT_EQ(a->seqNum, 6);
  EXPECT_FALSE(a->isEnglishWord);
  EXPECT_EQ(b->seqNum, 2);
  EXPECT_EQ(a->coord, (engine::Vec3Int{1, 1, 0}));
  EXPECT_EQ(b->coord, (engine::Vec3Int{3, 5, 0}));
  EXPECT_EQ(a->m_State, E_BoardItemState::Used);
  EXPECT_EQ(b->m_State, E_BoardItemState::Deleting);
  // The selection stays with the tile and its face follows the side now shown (a meaning).
  EXPECT_EQ(a->m_SpriteRendererBg->color, a->m_SelectedRimColor);
  EXPECT_EQ(a->_BackGroundColor->color, a->m_MeaningSelectedBgColor);
  EXPECT_EQ(a->Text_Disp->text, "<color=#B9A1FF>m</color>");  // re-rendered in seq 6's colour
  EXPECT_EQ(b->Text_Disp->text, "<color=#FFFF00>w</color>");

  a->ClearOnly();
  EXPECT_EQ(a->coord, (engine::Vec3Int{0, 0, 0}));
  EXPECT_EQ(a->seqNum, -1);
  EXPECT_FALSE(a->isEnglishWord);                    // the side is kept
  EXPECT_EQ(a->_BackGroundColor->color, a->m_MeaningBgColor);  // at rest, on its kept side
  EXPECT_EQ(a->m_SpriteRendererBg->color, a->m_RimColor);
}
