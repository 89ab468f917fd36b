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
