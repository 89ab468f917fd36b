// The player's word file as text editors write it: a byte-order mark, any line end, blanks of
// any script around the columns, quoted cells and lines that hold no word.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/custom_words.h"
#include "data/sheet_format.h"
#include "engine/json.h"

namespace {

std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const MyDicInfo& w : ParseCustomWords(text)) out.emplace_back(w.id, w.meanKorea);
  return out;
}

using WordPairs = std::vector<std::pair<std::string, std::string>>;

TEST(CustomWords, EditorsFilesGiveCleanWordsAndMeanings) {
  struct Case {
    const char* what;
    std::string text;
    WordPairs words;
  };
  const Case cases[] = {
      {"byte-order mark, CR LF", "\xEF\xBB\xBF" "apple\t사과\r\npear\t배\r\n", {{"apple", "사과"}, {"pear", "배"}}},
      {"LF and lone CR, no last line end", "apple\t사과\npear\t배\rplum\t자두", {{"apple", "사과"}, {"pear", "배"}, {"plum", "자두"}}},
      {"ideographic and no-break spaces", "\xE3\x80\x80" "apple \t\xE3\x80\x80사과\xC2\xA0\xE3\x80\x80\n", {{"apple", "사과"}}},
      {"quoted cells, a third column", "\"apple\"\t\"사과, 능금\"\tnote\n", {{"apple", "사과, 능금"}}},
      {"lines without a word or meaning", "\n   \nno tab here\n\t사과\napple\t \xE3\x80\x80\npear\t배\n", {{"pear", "배"}}},
      {"a mark inside a word stays", "ap\xEF\xBB\xBFple\t사과\n", {{"ap\xEF\xBB\xBFple", "사과"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pairs(c.text), c.words) << c.what;
}

TEST(CustomWords, RecordsAreNumberedNounsAndTheCountIsCapped) {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "w" + std::to_string(i) + "\t뜻\n";
  const std::vector<MyDicInfo> words = ParseCustomWords(text, 3);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2].id, "w2");
  EXPECT_EQ(words[2].seqNum, 2);
  EXPECT_EQ(words[2].simpleNumber, 2);
  EXPECT_EQ(words[2].pumsa, QOR::E_Pumsa::Noun);
  EXPECT_EQ(words[2].meanJapan, "w2");
}

TEST(SheetFormat, LinesSplitAtTheLineEndsOfTheirMode) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    const char* text;
    LineEnds ends;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", LineEnds::CrLf, {"a", "b", ""}},
      {"a\nb\rc\r\n\r\nd", LineEnds::CrLf, {"a\nb\rc", "", "d"}},  // a sheet keeps lone LF and CR
      {"a\nb\rc\r\n\r\nd", LineEnds::Any, {"a", "b", "c", "", "d"}},
      {"\n\r\r\n", LineEnds::Any, {"", "", "", ""}},                      // LF, CR, CR LF
      {"", LineEnds::Any, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSheetLines(c.text, c.ends), c.lines) << c.text;
}

TEST(SheetFormat, TrimBlanksTakesEveryUnicodeSpaceFromBothEnds) {
  EXPECT_EQ(TrimBlanks("\xE2\x80\x83 a b\xE3\x80\x80\xE2\x80\xAF"), "a b");  // em space, narrow no-break
  EXPECT_EQ(TrimBlanks("\xEF\xBB\xBF" "a"), "a");
  EXPECT_EQ(TrimBlanks("사과"), "사과");  // Hangul ends in bytes that are not blanks
  EXPECT_TRUE(IsBlankText("\xE2\x80\x8A\t\xC2\x85"));
  EXPECT_FALSE(IsBlankText("\xE2\x80\x8B"));  // a zero-width space is not a blank
}

}  // namespace

namespace {

TEST(CustomWords, StoredNumbersAreHeldIntoRangeNotCut) {
  MyDicInfo w;
  from_json(engine::ParseJson(R"({"id":"apple","seqNum":3000000000,"grade":-3000000000,"simpleNumber":7})"), w);
  EXPECT_EQ(w.id, "apple");
  EXPECT_EQ(w.seqNum, INT32_MAX);  // a 32-bit cut would make it -1294967296
  EXPECT_EQ(w.grade, INT32_MIN);
  EXPECT_EQ(w.simpleNumber, 7);
}

}  // namespace
