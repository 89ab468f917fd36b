// A board in a fresh world: a Molbane with its grid, a small dictionary "word0".."word11"
// with Korean meanings "뜻0".., and helpers to build boards and to place tiles by hand.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/board_language.h"
#include "board/molbane.h"
#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/random.h"
#include "engine/world.h"
#include "engine/world2d/grid.h"

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BoardLanguage::game = BoardLanguage::device = engine::SystemLanguage::Korean;
    engine::Random::InitState(7);
    for (int i = 0; i < 12; ++i) {
      MyDicInfo d;
      d.id = "word" + std::to_string(i);
      d.meanKorea = "뜻" + std::to_string(i);
      d.seqNum = i;
      sheet.arr.push_back(d);
    }
    engine::GameObject* obj = engine::GameObject::Create("Molbane");
    obj->AddComponent<engine::Grid>();
    board = obj->AddComponent<Molbane>();
  }
  void TearDown() override { BoardLanguage::game = BoardLanguage::device = engine::SystemLanguage::Korean; }

  TestWord Words(int count) {
    TestWord t(&sheet);
    for (int i = 0; i < count; ++i) t._wordsIndexs.push_back(i);
    return t;
  }
  bool Build(int rows, int cols, int wordCount, int seed) {
    return board->_GenerateBoard(rows, cols, {2, 1, 1}, 2 * wordCount, seed, Words(wordCount));
  }
  // A 12 x 4 board with nothing on it, for hand-placed tiles.
  void BlankBoard() {
    ASSERT_TRUE(Build(12, 4, 9, 1));
    board->ClearContents();
  }
  BoardItemWord* Put(int x, int y, int seq, bool isWord = true, E_BoardItemState state = E_BoardItemState::Used) {
    BoardItemWord* t = board->ItemAt({x, y, 0});
    t->SetSeq("w", "m", seq, isWord);
    t->SetState(state);
    return t;
  }

  engine::World world;
  SheetMyDic sheet;
  Molbane* board = nullptr;
};
