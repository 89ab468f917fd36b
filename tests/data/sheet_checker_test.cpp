// The sheet checker on the shipped sheets and on small faulty ones; and the list of text ids
// against the ids written in the sources.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "data/sheet_checker.h"
#include "data/text_ids.h"
#include "engine/paths.h"

namespace {

const std::string kSheets = std::string(MOLBANE_SOURCE_DIR) + "/assets/sheets";

std::string Read(const std::string& path) {
  std::string text;
  EXPECT_TRUE(engine::Paths::ReadFile(path, text)) << path;
  return text;
}

std::string Faults(const SheetReport& report) {
  std::ostringstream out;
  PrintSheetReport(report, out);
  return out.str();
}

TEST(SheetChecker, ShippedTextAndStageSheetsHaveNoFaults) {
  SheetReport texts = CheckTextSheet(Read(kSheets + "/text.tsv"));
  EXPECT_TRUE(texts.faults.empty()) << Faults(texts);
  EXPECT_GE(texts.records, static_cast<int>(std::size(TextIds::kUsedTextIds)));

  SheetReport stages = CheckStageSheet(Read(kSheets + "/stage.tsv"));
  EXPECT_TRUE(stages.faults.empty()) << Faults(stages);
  EXPECT_EQ(stages.records, 100);
}

// True when some fault names `line` and holds `piece`.
bool HasFault(const SheetReport& report, int line, const std::string& piece) {
  const std::string at = "line " + std::to_string(line) + ": ";
  for (const std::string& f : report.faults)
    if (f.rfind(at, 0) == 0 && f.find(piece) != std::string::npos) return true;
  return false;
}

TEST(SheetChecker, FindsEveryDictionaryFaultWithItsLine) {
  const std::string sheet =
      "heading\r\n"
      "#\tapple\t1\tN\t0\t사과,능금\tapple\tりんご\t苹果\tmanzana\r\n"    // 2: fine
      "#\tpear\tx\tN\t0\t배\tpear\t梨\t梨\tpera\r\n"                      // 3: grade
      "#\tApple\t1\tN\t0\t사과\tapple\tりんご\t苹果\tmanzana\r\n"          // 4: upper-case id
      "#\tapple\t1\tN\t0\t사과\tapple\tりんご\t苹果\tmanzana\r\n"          // 5: repeated id
      "#\tgo\t1\tV\t0\tㄱ다,go\tgo\t行く\t去\tir\r\n"                      // 6: jamo, Latin
      "#\ttv\t1\tN\t0\tTV,  텔레비전\ttv\tテレビ\t电视\ttelevisor\r\n"      // 7: spaces
      "#\tcat\t1\tN\t0\t고양이\tcat\tcat\t猫\t\r\n"                        // 8: Japanese, Spanish
      "#\trun\t1\tV\t0\t달리기\trun\t走る\t跑\tcorrer\r\n"                 // 9: verb without 다
      "#\tshop\t1\tN\t0\t가게\tshop\t店, 買い物\t商店\ttienda\r\n";         // 10: spaced sense
  SheetReport report = CheckDictionarySheet(sheet, "");
  EXPECT_EQ(report.records, 0);  // the game's parse stops at line 3
  EXPECT_TRUE(HasFault(report, 3, "Error : Grade : pear")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 4, "lower-case")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 5, "duplicate id \"apple\" (first at line 2)")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 6, "bare jamo")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 6, "Latin letters \"go\"")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 7, "starts with a space")) << Faults(report);
  EXPECT_FALSE(HasFault(report, 7, "Latin letters")) << Faults(report);  // TV is allowed
  EXPECT_TRUE(HasFault(report, 8, "Japanese")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 8, "Spanish is empty")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 10, "Japanese piece \" 買い物\" of \"shop\" starts with a space")) << Faults(report);
  EXPECT_FALSE(HasFault(report, 2, "")) << Faults(report);
  bool verbWarning = false;
  for (const std::string& w : report.warnings) verbWarning |= w.rfind("line 9: ", 0) == 0 && w.find("다") != std::string::npos;
  EXPECT_TRUE(verbWarning) << Faults(report);
}

// Days and months are written with their capital, like the pronoun I; any other capital is a
// fault. A V letter beside others still needs a sense in the verb form (ending in 다).
TEST(SheetChecker, CapitalisedDaysAndMonthsAndVerbLetters) {
  const std::string sheet =
      "#\tMonday\t1\tN\t1\t월요일\tthe day after Sunday\t月曜日\t星期一\tlunes\r\n"           // 1
      "#\tMay\t1\tN\t2\t5월,오월\tthe fifth month\t五月\t五月\tmayo\r\n"                      // 2
      "#\tmay\t1\tV\t3\t~해도 된다,~일지도 모른다\tcan; might\t~してもよい\t可以\tpoder\r\n"  // 3
      "#\tSeoul\t1\tN\t4\t서울\tthe capital of Korea\tソウル\t首尔\tSeúl\r\n"                // 4: a name
      "#\tbreakfast\t1\tNV\t5\t아침 식사\tthe first meal\t朝食\t早饭\tdesayuno\r\n";        // 5: V, no 다
  SheetReport report = CheckDictionarySheet(sheet, "");
  EXPECT_EQ(report.records, 5);
  for (int line : {1, 2, 3}) EXPECT_FALSE(HasFault(report, line, "")) << line << "\n" << Faults(report);
  EXPECT_TRUE(HasFault(report, 4, "lower-case")) << Faults(report);
  int verbWarnings = 0;
  for (const std::string& w : report.warnings)
    if (w.find("marked as a verb") != std::string::npos) verbWarnings += w.rfind("line 5: ", 0) == 0 ? 1 : 100;
  EXPECT_EQ(verbWarnings, 1) << Faults(report);
}

// A piece shared by several words could show the same text on two tiles; the checker counts
// the pieces and the words holding them, as a note that never fails the sheet.
TEST(SheetChecker, CountsSharedKoreanPiecesAsANote) {
  const SharedPieces shared = CountSharedKoreanPieces({{"apple", "사과,능금"},
                                                       {"apology", "사과"},
                                                       {"pear", "배"},
                                                       {"ship", "배, 선박"},
                                                       {"belly", "배"},
                                                       {"boat", "보트,선박"},
                                                       {"cat", "고양이"},
                                                       {"twice", "두 번, 두 번"}});  // one word: not shared
  EXPECT_EQ(shared.pieces, 3);  // 사과, 배, 선박
  EXPECT_EQ(shared.words, 6);   // apple, apology, pear, ship, belly, boat

  const std::string sheet =
      "#\tapple\t1\tN\t1\t사과\tapple\tりんご\t苹果\tmanzana\r\n"
      "#\tapology\t1\tN\t2\t사과,사죄\tapology\t謝罪\t道歉\tdisculpa\r\n";
  SheetReport report = CheckDictionarySheet(sheet, "");
  EXPECT_TRUE(report.faults.empty()) << Faults(report);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(report.notes[0].rfind("1 Korean meaning pieces are shared by 2 words", 0), 0u) << report.notes[0];
  EXPECT_NE(Faults(report).find("note: 1 Korean"), std::string::npos);
}

// Text that is not UTF-8 shows as boxes: every malformed form is a fault at its line, in each
// sheet, and the report quotes none of the bad bytes. Well-formed text of any length in bytes
// passes.
TEST(SheetChecker, TextThatIsNotUtf8IsAFault) {
  struct Case {
    const char* bytes;
    bool malformed;
  };
  const Case cases[] = {
      {"\x80", true},              // a continuation byte with no lead
      {"\xEC\x82", true},          // a three-byte letter cut short
      {"\xC0\xAF", true},          // an overlong "/"
      {"\xE0\x80\xAF", true},      // an overlong "/" in three bytes
      {"\xED\xA0\x80", true},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", true},  // beyond U+10FFFF
      {"\xFF", true},
      {"\xEC\x82\xAC", false},      // 사
      {"\xF0\x9F\x8D\x8E", false},  // an emoji: four bytes, well formed
  };
  for (const Case& c : cases) {
    const std::string bad = c.bytes;
    const std::string dictionary = "heading\r\n#\tapple\t1\tN\t0\t사과" + bad + "\tapple\tりんご\t苹果\tmanzana\r\n";
    const std::string texts = "#\tTxid_Ok\tok\t확인" + bad + "\tOK\t确定\tはい\r\n";
    const std::string stages = "#\tStage_1\tStage 1" + bad + "\t0\t4\t4\t4\t3\t2\t108\t4\r\n";
    const std::pair<SheetReport, int> reports[] = {{CheckDictionarySheet(dictionary, ""), 2},
                                                   {CheckTextSheet(texts), 1},
                                                   {CheckStageSheet(stages), 1}};
    for (const auto& [report, line] : reports) {
      EXPECT_EQ(HasFault(report, line, "UTF-8"), c.malformed) << report.sheet << " " << testing::PrintToString(bad) << "\n" << Faults(report);
      if (c.malformed) EXPECT_EQ(Faults(report).find(bad), std::string::npos) << report.sheet << " quotes the bad bytes";
    }
  }
}

// A word or meaning is shown whole on the lobby's word card and the play screen; the longest
// shipped one is 53 characters. Past 200 characters (counted as letters, not bytes) it is a
// fault.
TEST(SheetChecker, OverlongMeaningsAreFaults) {
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string sheet = "heading\r\n"
                            "#\tapple\t1\tN\t0\t" + repeat("가", 200) + "\tapple\tりんご\t苹果\tmanzana\r\n"  // 2: at the bound
                            "#\tpear\t1\tN\t0\t" + repeat("가", 20000) + "\tpear\t梨\t梨\tpera\r\n"          // 3
                            "#\tplum\t1\tN\t0\t자두\tplum\t" + repeat("す", 201) + "\t李\tciruela\r\n"          // 4
                            "#\tfig\t1\tN\t0\t무화과\t" + repeat("a", 201) + "\tいちじく\t无花果\thigo\r\n"    // 5
                            "#\t" + repeat("z", 201) + "\t1\tN\t0\t무화과\tz\tいちじく\t无花果\thigo\r\n";  // 6
  SheetReport report = CheckDictionarySheet(sheet, "");
  EXPECT_FALSE(HasFault(report, 2, "characters")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 3, "Korean meaning of \"pear\" is 20000 characters long")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 4, "Japanese meaning of \"plum\" is 201 characters long")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 5, "English meaning of \"fig\" is 201 characters long")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 6, "id is 201 characters long")) << Faults(report);
  EXPECT_LT(Faults(report).size(), 5000u) << "the report quotes the long texts";
}

TEST(SheetChecker, TextSheetFaults) {
  const std::string sheet =
      "#\tTxid_Ok\tok\t확인\tOK\t确定\tはい\r\n"
      "#\tTxid_Ok\tok\t확인\tOK\t确定\tはい\r\n"
      "#\tTxid_SuccessExplain\tfmt\t{0} 올랐어요\tUp {0}\t升了\t{0}上がりました\r\n"
      "#\tTxid_Cancel\tcancel\tCancel\tCancel\t取消\t\r\n"
      "#\tTxid_Short\tshort";
  SheetReport report = CheckTextSheet(sheet);
  EXPECT_TRUE(HasFault(report, 2, "duplicate id")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 3, "placeholders")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 4, "Korean")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 4, "Japanese is empty")) << Faults(report);
  EXPECT_TRUE(HasFault(report, 5, "Columns")) << Faults(report);
  bool missing = false;
  for (const std::string& f : report.faults) missing |= f == "text id \"Txid_NoFindText\" is used but missing";
  EXPECT_TRUE(missing) << Faults(report);
}

TEST(SheetChecker, LfOnlySheetAndMissingFilesFail) {
  SheetReport lf = CheckStageSheet("note\n#\tStage_1\tStage 1\t0\t4\t4\t4\t3\t2\t108\t4\n");
  EXPECT_FALSE(lf.faults.empty());
  std::ostringstream out;
  EXPECT_NE(RunSheetChecker("/nonexistent", out), 0);
  EXPECT_NE(out.str().find("cannot read /nonexistent/text.tsv"), std::string::npos);
}

// Every text id written in the sources is in the one list the checker verifies.
TEST(TextIds, EveryIdInTheSourcesIsListed) {
  const std::set<std::string> listed(std::begin(TextIds::kUsedTextIds), std::end(TextIds::kUsedTextIds));
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(MOLBANE_SOURCE_DIR) + "/src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string text;
    engine::Paths::ReadFile(entry.path().string(), text);
    // Quoted literals that start with a text-id prefix.
    for (size_t quote = text.find('"'); quote != std::string::npos; quote = text.find('"', quote + 1)) {
      size_t end = quote + 1;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      const std::string id = text.substr(quote + 1, end - quote - 1);
      if (end >= text.size() || text[end] != '"') continue;
      if (id.rfind("Txid_", 0) != 0 && id.rfind("Texid_", 0) != 0 && id.rfind("Textid_", 0) != 0) continue;
      // Numbered families are written as a prefix plus a number ("Txid_InitWordLevel" + n).
      if (id != "Txid_InitWordLevel") {
        EXPECT_TRUE(listed.count(id)) << id << " in " << entry.path() << " is missing from data/text_ids.h";
      }
      quote = end;
    }
  }
}

}  // namespace
