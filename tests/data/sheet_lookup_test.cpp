// Language lookups of the sheets and the one-registered-instance rule of sheet assets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/sheets.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace {

using engine::SystemLanguage;

// meanEnglish holds "a fruit", which differs from the id, so the English case can tell the two
// apart: English and Other must both give the word itself, not the English explanation.
TEST(MyDicInfo, GetMeanPicksTheLanguageColumnAndTheWordOtherwise) {
  MyDicInfo info;
  info.id = "apple";
  info.meanKorea = "사과";
  info.meanEnglish = "a fruit";
  info.meanJapan = "りんご";
  info.meanChina = "苹果";
  info.meanSpain = "manzana";
  EXPECT_EQ(info.GetMean(SystemLanguage::Korean), "사과");
  EXPECT_EQ(info.GetMean(SystemLanguage::Japanese), "りんご");
  EXPECT_EQ(info.GetMean(SystemLanguage::Chinese), "苹果");
  EXPECT_EQ(info.GetMean(SystemLanguage::Spanish), "manzana");
  EXPECT_EQ(info.GetMean(SystemLanguage::English), "apple");
  EXPECT_EQ(info.GetMean(SystemLanguage::Other), "apple");
}

// After the mark, id and name the cells run Korean, English, Chinese, Japanese, so the last cell
// is the Japanese one; dictionary rows put Japanese before Chinese. The Txid_NoFindText row
// supplies the fallback text for an id that is not found.
const char* kTexts =
    "#\tTxid_Ok\tbutton\t확인\tOK\t确定\tはい\r\n"
    "#\tTxid_NoFindText\tnot found\t없어요\tNot found\t没有\tありません\r\n";

// The text rows have no Spanish column, so Spanish gets the English cell just as Other does.
TEST(SheetTextInfo, GetTextPicksTheLanguageColumnAndEnglishOtherwise) {
  SheetTextInfo sheet;
  ASSERT_TRUE(sheet.LoadFromText(kTexts));
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::Korean), "확인");
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::Japanese), "はい");
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::Chinese), "确定");
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::English), "OK");
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::Spanish), "OK");
  EXPECT_EQ(sheet.GetText("Txid_Ok", SystemLanguage::Other), "OK");
}

// The fallback has two steps: an unknown id gives the Txid_NoFindText text in the language asked
// for, and where the sheet lacks that row too, the id itself comes back.
TEST(SheetTextInfo, MissingIdIsLoggedAndFallsBack) {
  SheetTextInfo withFallback;
  withFallback.LoadFromText(kTexts);
  engine::LogCapture log;
  EXPECT_EQ(withFallback.GetText("Txid_Nope", SystemLanguage::Korean), "없어요");
  EXPECT_TRUE(log.Contains("Txid_Nope"));

  // withFallback is still alive here and has the not-found row. Getting the bare id back shows
  // that the lookup reads the rows of the sheet it is called on.
  SheetTextInfo bare;
  bare.LoadFromText("#\tTxid_Ok\tbutton\t확인\tOK\t确定\tはい");
  EXPECT_EQ(bare.GetText("Txid_Nope", SystemLanguage::English), "Txid_Nope");
}

TEST(AssetSingletone, FirstEnabledSheetIsRegisteredUntilItGoes) {
  // The registered instance is static state shared by the whole test program. A sheet still alive
  // from elsewhere would already hold the place, and the checks below would compare against the
  // wrong object.
  if (UserDataSheet<TextInfo>::inst() || UserDataSheet<StageInfo>::inst())
    GTEST_SKIP() << "a text or stage sheet outlives another test";
  {
    SheetTextInfo first, second;
    first.LoadFromText(kTexts);
    // IsFirst is static too and tells about the latest load, not about one sheet: true after first
    // loads, false after second loads, true again once first reloads.
    EXPECT_TRUE(UserDataSheet<TextInfo>::IsFirst);
    EXPECT_EQ(UserDataSheet<TextInfo>::inst(), &first);
    EXPECT_EQ(first.dic.size(), 2u);

    second.LoadFromText(kTexts);
    EXPECT_FALSE(UserDataSheet<TextInfo>::IsFirst);
    EXPECT_EQ(UserDataSheet<TextInfo>::inst(), &first);
    EXPECT_TRUE(second.dic.empty());  // only the registered sheet builds its dictionary

    first.LoadFromText("#\tTxid_Ok\tbutton\t확인\tOK\t确定\tはい");  // reloading the registered sheet rebuilds
    EXPECT_TRUE(UserDataSheet<TextInfo>::IsFirst);
    EXPECT_EQ(first.dic.size(), 1u);
  }
  // Both sheets were destroyed at the closing brace. The registration has to be cleared by then,
  // or inst() would return a dangling pointer.
  EXPECT_EQ(UserDataSheet<TextInfo>::inst(), nullptr);
  {
    // With none registered, the first loaded asset of the type is taken.
    SheetStageInfo stages;
    EXPECT_EQ(UserDataSheet<StageInfo>::inst(), &stages);
  }
  EXPECT_EQ(UserDataSheet<StageInfo>::inst(), nullptr);
}

// The word "one" in the grade column makes the parse fail. Both ways of loading must return false
// and leave arr empty, so a caller never sees half a sheet.
TEST(UserDataSheet, FailedParseOrMissingFileLeavesNoRecords) {
  engine::LogCapture log;
  SheetMyDic sheet;
  EXPECT_FALSE(sheet.LoadFromText("#\tapple\tone\tN\t0\t사과\ta\tb\tc\td"));
  EXPECT_TRUE(sheet.arr.empty());
  EXPECT_EQ(sheet.lastFault.line, 1);
  EXPECT_FALSE(sheet.LoadFromFile("/nonexistent/dictionary.tsv"));
  EXPECT_TRUE(log.Contains("/nonexistent/dictionary.tsv"));
  EXPECT_TRUE(sheet.arr.empty());
}

// Days and months are ids with a capital: the parser keeps them as written, so "May" (the
// month) and "may" (the verb) are two records, and the shipped dictionary holds all of them.
TEST(DictionaryIds, DaysAndMonthsKeepTheirCapital) {
  const std::string sheet =
      "#\tMay\t1\tN\t1\t5월,오월\tthe fifth month\t五月\t五月\tmayo\r\n"
      "#\tmay\t1\tV\t2\t~해도 된다\tcan\t~してもよい\t可以\tpoder\r\n";
  auto records = MyDicInfo::Paser(&sheet);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].id, "May");
  EXPECT_EQ((*records)[1].id, "may");

  std::string shipped;
  ASSERT_TRUE(engine::Paths::ReadFile(std::string(MOLBANE_SOURCE_DIR) + "/assets/sheets/dictionary.tsv", shipped));
  auto all = MyDicInfo::Paser(&shipped);
  ASSERT_TRUE(all);
  std::set<std::string> ids;
  for (const MyDicInfo& info : *all) ids.insert(info.id);
  // "may" and "march" are listed in both spellings because they are also ordinary words. The set
  // merges repeats, so a count of 1 proves that an id is present, not that it is unique in the
  // sheet.
  for (const char* id : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "January",
                         "February", "March", "April", "May", "June", "July", "August", "September", "October",
                         "November", "December", "may", "march"})
    EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(ids.count("monday"), 0u);
}

}  // namespace
