// The sheet text formats: line and column splitting, the dictionary's column rules and
// messages, the text sheet's line breaks and repeated ids, the stage sheet's number columns.
#include <gtest/gtest.h>

#include "data/sheets.h"
#include "engine/log.h"

namespace {

using QOR::E_Pumsa;

// One dictionary record line with the given grade, pumsa and Korean meaning.
std::string DicLine(const std::string& id, const std::string& grade = "1", const std::string& pumsa = "N",
                    const std::string& korea = "사과") {
  // Ten cells: mark, id, grade, part of speech, simple number, then the Korean, English, Japanese,
  // Chinese and Spanish meanings. No line end is added, so a test that wants several records must
  // join them with CR LF itself.
  return "#\t" + id + "\t" + grade + "\t" + pumsa + "\t7\t" + korea + "\tapple\tりんご\t苹果\tmanzana";
}

struct DicCase {
  const char* name;
  std::string sheet;
  bool parses;
  const char* logged;  // a piece the log must hold ("" for none)
  // Stays 0 for the cases that parse, where it is not compared.
  int faultLine;       // 1-based line of the fault when the parse fails
};

TEST(DictionarySheetParse, FollowsTheColumnRules) {
  const DicCase cases[] = {
      {"headings are skipped", "# \tnote\r\n##\tnote\r\nid\tgrade\r\n\r\n" + DicLine("apple") + "\r\n", true, "", 0},
      {"grade with sign and blanks", DicLine("apple", " +5 "), true, "", 0},
      {"bad grade", "x\r\n" + DicLine("apple", "five"), false, "Error : Grade : apple", 2},
      {"grade beyond 32 bits", DicLine("apple", "2147483648"), false, "Error : Grade : apple", 1},
      {"slash in pumsa", DicLine("apple", "1", "n/v"), false, "Error : Pumsa : apple", 1},
      {"blank in pumsa", DicLine("apple", "1", "N V"), false, "Error : Pumsa : apple", 1},
      {"bad simple number", "#\tapple\t1\tN\tx\t사과\ta\tb\tc\td", false, "Error : simpleNumber : apple", 1},
      {"comma then blank passes", DicLine("apple", "1", "N", "a, b"), true, "", 0},
      {"two commas in a row", DicLine("apple", "1", "N", "a,,b"), false,
       "Error : meanKorea, ( Null or Empty or WhitSpace ) : apple", 1},
      {"ending in a comma", DicLine("apple", "1", "N", "a,"), false, "Error : meanKorea", 1},
      {"empty meaning", DicLine("apple", "1", "N", ""), false, "Error : meanKorea", 1},
      {"blank piece", DicLine("apple", "1", "N", "a, ,b"), false, "Error : meanKorea", 1},
      {"too few columns", DicLine("apple") + "\r\n#\tpear\t1\tN\t0\t배", false, "Error : Columns : pear", 2},
  };
  for (const DicCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture and the fault are made anew for each case, so a message or line number from one
    // case cannot satisfy the next.
    engine::LogCapture log;
    SheetFault fault;
    auto records = MyDicInfo::Paser(&c.sheet, &fault);
    EXPECT_EQ(records.has_value(), c.parses);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    if (!c.parses) {
      EXPECT_EQ(fault.line, c.faultLine);
    }
  }
}

// A lone comma splits into two empty pieces, yet the message is expected three times, so the
// number of messages does not follow the number of empty pieces. Logging once per piece would fail
// this test.
TEST(DictionarySheetParse, KoreanMeaningFaultIsWrittenThreeTimes) {
  engine::LogCapture log;
  std::string sheet = DicLine("apple", "1", "N", ",");
  EXPECT_FALSE(MyDicInfo::Paser(&sheet));
  const std::string message = "Error : meanKorea, ( Null or Empty or WhitSpace ) : apple";
  size_t count = 0;
  for (size_t at = log.Text().find(message); at != std::string::npos; at = log.Text().find(message, at + 1)) ++count;
  EXPECT_EQ(count, 3u);
}

// Letters count in either case and their flags are combined: N and V together make 17, and A and D
// bring the other 12 of the 29 for "ADNV". C, P and an empty cell all end as Else, so an empty
// cell is no fault.
TEST(DictionarySheetParse, PartOfSpeechLettersAddTheirFlags) {
  const std::pair<const char*, E_Pumsa> cases[] = {
      {"NV", E_Pumsa::Noun | E_Pumsa::Verb}, {"nv", static_cast<E_Pumsa>(17)}, {"C", E_Pumsa::Else},
      {"P", E_Pumsa::Else}, {"", E_Pumsa::Else}, {"ADNV", static_cast<E_Pumsa>(29)}, {"a", E_Pumsa::Adjective},
  };
  for (const auto& [letters, flags] : cases) {
    std::string sheet = DicLine("apple", "1", letters);
    auto records = MyDicInfo::Paser(&sheet);
    ASSERT_TRUE(records) << letters;
    EXPECT_EQ((*records)[0].pumsa, flags) << letters;
  }
}

// The two records differ in nearly every cell, so a swapped column shows up. simpleNumber comes
// from the sheet (9), while seqNum is the record's position counted from 0 (1 for "go").
TEST(DictionarySheetParse, ReadsColumnsInOrderWithPositions) {
  std::string sheet = DicLine("apple", "3", "N") + "\r\n" + "#\tgo\t2\tV\t9\t가다\tgo\t行く\t去\tir";
  auto records = MyDicInfo::Paser(&sheet);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  const MyDicInfo& go = (*records)[1];
  EXPECT_EQ(go.id, "go");
  EXPECT_EQ(go.grade, 2);
  EXPECT_EQ(go.pumsa, E_Pumsa::Verb);
  EXPECT_EQ(go.simpleNumber, 9);
  EXPECT_EQ(go.meanKorea, "가다");
  EXPECT_EQ(go.meanEnglish, "go");
  EXPECT_EQ(go.meanJapan, "行く");
  EXPECT_EQ(go.meanChina, "去");
  EXPECT_EQ(go.meanSpain, "ir");
  EXPECT_EQ((*records)[0].seqNum, 0);
  EXPECT_EQ(go.seqNum, 1);
}

// A lone LF does not end a line here, it stays in the cell. The tenth cell of "apple" therefore
// runs on to the next tab and takes the LF and the mark of the "pear" row with it; the cells after
// it are ignored, which leaves one record.
TEST(DictionarySheetParse, LfOnlyFileIsOneLine) {
  std::string sheet = DicLine("apple") + "\n" + DicLine("pear") + "\n";
  auto records = MyDicInfo::Paser(&sheet);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].meanSpain, "manzana\n#");
}

// A null text gives a result without a value, which a caller can tell from a sheet that parsed but
// held no records.
TEST(DictionarySheetParse, NoFileGivesNoArray) { EXPECT_FALSE(MyDicInfo::Paser(nullptr)); }

// A repeated id is reported but does not fail the load: all three records stay in arr. The seqNum
// of 0 shows that Find returns the first "apple" and not the one at position 2.
TEST(SheetMyDic, ReportsDuplicatesAndKeepsTheRecords) {
  {
    engine::LogCapture log;
    SheetMyDic sheet;
    sheet.LoadFromText(DicLine("apple") + "\r\n" + DicLine("pear") + "\r\n" + DicLine("apple"));
    EXPECT_TRUE(log.Contains("Duplicate Error : apple"));
    EXPECT_TRUE(log.Contains("hasError = True"));
    EXPECT_FALSE(log.Contains("Success : Brellin - MyDic"));
    EXPECT_EQ(sheet.arr.size(), 3u);
    // Lookups still work: the first record of a repeated id is the one found.
    ASSERT_NE(sheet.Find("apple"), nullptr);
    EXPECT_EQ(sheet.Find("apple")->seqNum, 0);
    EXPECT_NE(sheet.Find("pear"), nullptr);
  }
  engine::LogCapture log;
  SheetMyDic sheet;
  sheet.LoadFromText(DicLine("apple") + "\r\n" + DicLine("Apple"));
  EXPECT_TRUE(log.Contains("Success : Brellin - MyDic"));
  EXPECT_EQ(sheet.dic.size(), 2u);  // ids compare case-sensitively
}

// In these literals "\\r\\n" is four written characters inside a cell, which the parser turns into
// a real CR LF, while "\r\n" ends the row. Lines must be split before that conversion, or a text
// with a break would be cut into two rows.
TEST(TextSheetParse, WrittenLineBreaksBecomeRealOnesAndRepeatsAreKept) {
  engine::LogCapture log;
  std::string sheet =
      "mark\tid\tname\tkorea\tenglish\tchina\tjapan\r\n"
      "#\tTxid_A\tline\\r\\nname\t한 줄\\r\\n두 줄\tone\\r\\ntwo\t一\t一\r\n"
      "#\tTxid_A\tagain\t다시\tagain\t再\t再";
  auto records = TextInfo::Paser(&sheet);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].name, "line\r\nname");
  EXPECT_EQ((*records)[0].korea, "한 줄\r\n두 줄");
  EXPECT_EQ((*records)[0].english, "one\r\ntwo");
  EXPECT_EQ((*records)[0].id, "Txid_A");
  EXPECT_TRUE(log.Contains("Key = Txid_A : 중복 ! "));

  SheetFault fault;
  // Five cells only: the Chinese and Japanese columns are missing, which fails the parse instead
  // of leaving those texts empty.
  std::string shortLine = "#\tTxid_B\tname\t한\tone";
  EXPECT_FALSE(TextInfo::Paser(&shortLine, &fault));
  EXPECT_EQ(fault.line, 1);
}

// The failing column is counted from 0 with the mark included: "#" is 0, "Stage_1" 1, "Stage 1" 2,
// "0" 3, "4" 4 and "four" 5. The row is counted from 1 and includes the two skipped lines above
// it, hence 3 both in the message and in the fault.
TEST(StageSheetParse, ReadsNumbersAndNamesTheFailingColumn) {
  std::string good = "heading\r\n#\tStage_1\tStage 1\t0\t4\t4\t4\t3\t2\t108\t4";
  auto records = StageInfo::Paser(&good);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].m_RowCount, 4);
  EXPECT_EQ((*records)[0].m_ClearTime, 108);
  EXPECT_EQ((*records)[0].m_NeedToNextLeveCount, 4);

  engine::LogCapture log;
  SheetFault fault;
  std::string bad = "heading\r\nnote\r\n#\tStage_1\tStage 1\t0\t4\tfour\t4\t3\t2\t108\t4";
  EXPECT_FALSE(StageInfo::Paser(&bad, &fault));
  EXPECT_TRUE(log.Contains("rs = 3\n\r field index = 5")) << log.Text();
  EXPECT_EQ(fault.line, 3);
}

// Blanks may surround the number but not split it. The lowest value needs care, since its
// magnitude, 2147483648, does not fit a positive 32-bit number and is refused without the sign. A
// failure is a result without a value, not a zero: "+0" holds 0 and still counts as parsed.
TEST(SheetInt, AcceptsSignAndBlanksOnly) {
  EXPECT_EQ(ParseSheetInt("42"), 42);
  EXPECT_EQ(ParseSheetInt("  -7\t"), -7);
  EXPECT_EQ(ParseSheetInt("+0"), 0);
  EXPECT_EQ(ParseSheetInt("-2147483648"), INT32_MIN);
  EXPECT_FALSE(ParseSheetInt(""));
  EXPECT_FALSE(ParseSheetInt("-"));
  EXPECT_FALSE(ParseSheetInt("1 2"));
  EXPECT_FALSE(ParseSheetInt("0x10"));
  EXPECT_FALSE(ParseSheetInt("2147483648"));
}

}  // namespace
