// The round's word selection: level word first, a weighted draw of earlier words below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/test_word.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// A dictionary of `count` words "w0", "w1", ... with Korean meanings "뜻0", ...
class TestWordFixture : public ::testing::Test {
 protected:
  void Make(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += "#\tw" + std::to_string(i) + "\t1\tN\t0\t뜻" + std::to_string(i) + "\ta\tb\tc\td\r\n";
    sheet.LoadFromText(text);
  }
  engine::LogCapture quiet;  // keeps the sheet's messages out of the test output
  SheetMyDic sheet;
};

TEST_F(TestWordFixture, LowLevelsCapTheWordCount) {
  Make(10);
  TestWord words(&sheet);
  for (int seed = 0; seed < 50; ++seed) {
    engine::Random::InitState(seed);
    words._GenerateWords(0, 9, false);
    EXPECT_EQ(words._wordsIndexs, (std::vector<int32_t>{0}));
    words._GenerateWords(1, 9, false);
    EXPECT_EQ(words._wordsIndexs, (std::vector<int32_t>{1, 0}));
    words._GenerateWords(2, 9, false);
    ASSERT_GE(words.totalwordCnt(), 1);
    EXPECT_LE(words.totalwordCnt(), 3);
    EXPECT_EQ(words._wordsIndexs[0], 2);
    EXPECT_EQ(std::set<int32_t>(words._wordsIndexs.begin(), words._wordsIndexs.end()).size(),
              words._wordsIndexs.size());
  }
}

TEST_F(TestWordFixture, HighLevelDrawsDistinctEarlierWordsLeaningRecent) {
  Make(300);
  TestWord words(&sheet);
  EXPECT_TRUE(quiet.Contains("sums.Last() = " + std::to_string(1 + 299 * 300 / 2)));
  const int s = 199;
  int total = 0, recent = 0;
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(seed);
    words._GenerateWords(s, 9, false);
    const auto& list = words._wordsIndexs;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], s);
    EXPECT_LE(list.size(), 9u);
    EXPECT_EQ(std::set<int32_t>(list.begin(), list.end()).size(), list.size());
    for (size_t k = 1; k < list.size(); ++k) {
      EXPECT_LT(list[k], s);
      EXPECT_GE(list[k], 0);
      recent += list[k] >= s / 2;
      ++total;
    }
  }
  // Weight grows with the position: the upper half holds about three quarters of the draws.
  EXPECT_GT(recent * 100 / total, 65);
  EXPECT_GT(total, 200 * 7);  // about 1.5 % of draws land above every candidate
}

TEST_F(TestWordFixture, SameSeedSameWordsAndDuplicatesOnlyWhenAllowed) {
  Make(50);
  TestWord words(&sheet);
  engine::Random::InitState(1234);
  words._GenerateWords(40, 9, false);
  std::vector<int32_t> first = words._wordsIndexs;
  engine::Random::InitState(1234);
  words._GenerateWords(40, 9, false);
  EXPECT_EQ(words._wordsIndexs, first);

  bool sawRepeat = false;
  for (int seed = 0; seed < 100 && !sawRepeat; ++seed) {
    engine::Random::InitState(seed);
    words._GenerateWords(5, 9, true);
    const auto& list = words._wordsIndexs;
    EXPECT_EQ(std::count(list.begin(), list.end(), 5), 1);
    sawRepeat = std::set<int32_t>(list.begin(), list.end()).size() < list.size();
  }
  EXPECT_TRUE(sawRepeat);
}

TEST_F(TestWordFixture, StartWordAndBoundsOfTheLookups) {
  Make(5);
  TestWord words(&sheet);
  words._GenerateWords(std::string("w3"), 1, false);
  EXPECT_EQ(words._wordsIndexs, (std::vector<int32_t>{3}));
  EXPECT_EQ(words._GetWordId(0), "w3");
  EXPECT_EQ(words._GetWordMean(0, engine::SystemLanguage::Korean), "뜻3");
  EXPECT_EQ(words._GetWordMean(0, engine::SystemLanguage::English), "w3");
  EXPECT_EQ(words._GetMyDicInfo(-1), nullptr);
  EXPECT_EQ(words._GetMyDicInfo(words.totalwordCnt()), nullptr);
  EXPECT_EQ(words._GetWordId(1), "");

  words._GenerateWords(std::string("W3"), 9, false);  // case-sensitive: no such word
  EXPECT_EQ(words.totalwordCnt(), 0);
  words._GenerateWords(5, 9, false);
  EXPECT_EQ(words.totalwordCnt(), 0);
  words._GenerateWords(-1, 9, false);
  EXPECT_EQ(words.totalwordCnt(), 0);

  SheetMyDic other;
  other.LoadFromText("#\tcat\t1\tN\t0\t고양이\ta\tb\tc\td\r\n#\tdog\t1\tN\t0\t개\ta\tb\tc\td");
  words._GenerateWords(&other, "dog", 9, false);
  EXPECT_EQ(words._wordsIndexs, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(words._GetWordId(1), "cat");
}

TEST_F(TestWordFixture, EmptyDictionaryChoosesNothing) {
  TestWord words(&sheet);
  words._GenerateWords(0, 9, false);
  EXPECT_EQ(words.totalwordCnt(), 0);
  TestWord none(nullptr);
  none._GenerateWords(0, 9, false);
  EXPECT_EQ(none._GetMyDicInfo(0), nullptr);
}

TEST(TestWordFilter, PassibleWords) {
  auto word = [](std::string id, int grade, QOR::E_Pumsa pumsa) {
    MyDicInfo info;
    info.id = std::move(id);
    info.grade = grade;
    info.pumsa = pumsa;
    return info;
  };
  using QOR::E_Pumsa;
  EXPECT_TRUE(TestWord::IsPassibleWord(word("apple", 1, E_Pumsa::Noun)));
  EXPECT_FALSE(TestWord::IsPassibleWord(word("go", 1, E_Pumsa::Verb)));
  EXPECT_FALSE(TestWord::IsPassibleWord(word("apple", 0, E_Pumsa::Noun)));
  EXPECT_FALSE(TestWord::IsPassibleWord(word("apple", 1, E_Pumsa::Noun | E_Pumsa::Error)));
  EXPECT_FALSE(TestWord::IsPassibleWord(word("apple", 1, E_Pumsa::Else)));
}

}  // namespace

// ---- words whose tiles would read alike --------------------------------------------------

namespace {

// A small sheet built to clash: "pear" and "ship" share the piece 배, "belly" has 배 and 복부,
// "boat" has 배 and 선박, "tv" is an English word that is also a piece of "television", and
// "bear" is listed twice.
class TileTextsFixture : public TestWordFixture {
 protected:
  void SetUp() override {
    sheet.LoadFromText(Row("apple", "사과") + Row("pear", "배") + Row("ship", "배") + Row("belly", "배,복부") +
                       Row("boat", "배,선박") + Row("tv", "티비") + Row("television", "tv,텔레비전") + Row("bear", "곰") +
                       Row("bear", "참다"));
  }
  void TearDown() override { DealLanguage::device = DealLanguage::game = engine::SystemLanguage::Korean; }
  static std::string Row(const std::string& id, const std::string& meanKorea) {
    return "#\t" + id + "\t1\tN\t0\t" + meanKorea + "\ta\tb\tc\td\r\n";
  }
  const MyDicInfo* Word(const std::string& id) const {
    for (const MyDicInfo& w : sheet.arr)
      if (w.id == id) return &w;
    return nullptr;
  }
};

}  // namespace

TEST_F(TileTextsFixture, ChoosingPiecesKeepsEveryTextApart) {
  struct Case {
    const char* name;
    std::vector<const char*> words;
    std::vector<int> wanted, chosen;  // chosen empty: no choice keeps them apart
  };
  const Case cases[] = {
      {"nothing clashes: the drawn pieces stay", {"apple", "belly", "boat"}, {0, 1, 1}, {0, 1, 1}},
      {"a later word moves to its next piece", {"belly", "boat"}, {0, 0}, {0, 1}},
      {"an earlier word gives its piece up", {"belly", "pear"}, {0, 0}, {1, 0}},
      {"a piece that is another word's English word", {"tv", "television"}, {0, 0}, {0, 1}},
      {"two words with one piece each", {"pear", "ship"}, {0, 0}, {}},
      {"the same English word twice", {"bear", "apple"}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<const MyDicInfo*> words;
    for (const char* id : c.words) words.push_back(Word(id));
    std::vector<int> chosen(words.size());
    const bool apart = TileTexts::ChooseApart(words.data(), static_cast<int>(words.size()), c.wanted.data(), chosen.data());
    EXPECT_EQ(apart, !c.chosen.empty()) << c.name;
    EXPECT_EQ(chosen, c.chosen.empty() ? c.wanted : c.chosen) << c.name;
  }
  const MyDicInfo* bears[] = {&sheet.arr[7], &sheet.arr[8]};
  int wanted[] = {0, 0}, chosen[2];
  EXPECT_FALSE(TileTexts::ChooseApart(bears, 2, wanted, chosen));  // their word tiles read alike

  // Shown as English words (another device or game language), only the English words can clash.
  DealLanguage::game = engine::SystemLanguage::English;
  const MyDicInfo* pearShip[] = {Word("pear"), Word("ship")};
  EXPECT_TRUE(TileTexts::ChooseApart(pearShip, 2, wanted, chosen));
  DealLanguage::device = engine::SystemLanguage::English;
  EXPECT_EQ(TileTexts::PieceCount(*Word("belly")), 1);
  EXPECT_EQ(TileTexts::Piece(*Word("belly"), 0), "belly");
}

// A word that cannot share a board with the words chosen before it is passed over; one that
// can (through another piece) is chosen as before.
TEST_F(TileTextsFixture, TheRoundsWordsNeverReadAlike) {
  TestWord words(&sheet);
  // Whether `id` is ever drawn beside the level word at `start`.
  auto chosenOver = [&](int start, const std::string& id) {
    std::set<std::string> seen;
    for (int seed = 0; seed < 200; ++seed) {
      engine::Random::InitState(seed);
      words._GenerateWords(start, 9, false);
      EXPECT_EQ(words._GetWordId(0), sheet.arr[static_cast<size_t>(start)].id);
      for (int i = 1; i < words.totalwordCnt(); ++i) seen.insert(words._GetWordId(i));
    }
    return seen.count(id) > 0;
  };
  EXPECT_FALSE(chosenOver(2, "pear"));   // ship's only piece is pear's only piece
  EXPECT_TRUE(chosenOver(2, "apple"));
  EXPECT_TRUE(chosenOver(4, "belly"));   // boat can show 선박
  EXPECT_FALSE(chosenOver(8, "bear"));   // the same English word
  DealLanguage::game = engine::SystemLanguage::English;
  EXPECT_TRUE(chosenOver(2, "pear"));    // pieces are not shown: pear and ship read differently
  EXPECT_FALSE(chosenOver(8, "bear"));
}

// A ready list (a review draw) is taken in order, leaving out what could not share the board;
// a deck's positions index the deck, and a later weighted draw returns to the dictionary.
TEST_F(TileTextsFixture, ReadyListsKeepTextsApartAndDecksReadTheirOwnWords) {
  TestWord words(&sheet);
  words.TakeWords({2, 0, 1, 2, 99, -1, 7, 8});  // ship, apple, pear (clashes), ship again, outside, bear, bear
  std::vector<std::string> ids;
  for (int i = 0; i < words.totalwordCnt(); ++i) ids.push_back(words._GetWordId(i));
  EXPECT_EQ(ids, (std::vector<std::string>{"ship", "apple", "bear"}));
  EXPECT_TRUE(quiet.Contains("5 of the round's words left out"));

  const std::vector<MyDicInfo> deck = [] {
    std::vector<MyDicInfo> d(3);
    d[0].id = "kite", d[0].meanKorea = "연";
    d[1].id = "lamp", d[1].meanKorea = "등";
    d[2].id = "moon", d[2].meanKorea = "달";
    return d;
  }();
  words.TakeWords(deck, {2, 0});
  EXPECT_TRUE(words.IsDeck());
  EXPECT_EQ(words._GetWordId(0), "moon");
  EXPECT_EQ(words._GetWordMean(1, engine::SystemLanguage::Korean), "연");
  EXPECT_EQ(&words.Words(), &deck);
  words._GenerateWords(3, 9, false);
  EXPECT_FALSE(words.IsDeck());
  EXPECT_EQ(words._GetWordId(0), "belly");
}
